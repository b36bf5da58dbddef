// SPDX-License-Identifier: GPL-3.0-or-later
// Reading DXF drawing files: the entity records of the file (dxfrecords.h) become the drawing. An
// entity this program wrote takes its object back from the extended data while the entity still has
// the shape it was written with; an entity changed in another program, and every entity of a
// foreign file, is read from its geometry alone.
#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/drawmodel.h"
#include "platform/drawing/dxfmap.h"
#include "platform/drawing/dxfrecords.h"
#include "platform/filenames.h"
#include "platform/qmerror.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace draw {

namespace {

using namespace dxf;

// The extended data of an object written by this program.
struct Written {
    bool fill = false; // the HATCH of a filled shape
    bool ring = false;  // a further ring of a shape with holes
    QVector<int> ringCounts; // a shape with holes: the points of each ring
    DrawObject object;
    QString longText;
    bool hasLongText = false;
    int patternId = 0;
    QByteArray patternPng;
};

// The data is '&'-separated key=value items, with text percent-encoded. Unknown keys, and numbers
// that fail to parse or fall outside 32 bits, are skipped one item at a time. The result is empty
// unless "v" equals DataVersion and the data marks a fill, a ring, or gives both a valid kind and
// a valid frame.
std::optional<Written> parseData(QByteArrayView data) {
    Written w;
    bool version = false, kind = false, frame = false;
    DrawObject& o = w.object;
    Style& s = o.style;
    // Views into the data: a page has hundreds of thousands of items.
    const QByteArrayView all(data);
    // Using <= visits the item after the last '&' as well. An empty item there has no '=' and is
    // skipped.
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype amp = all.indexOf('&', from);
        if (amp < 0) amp = all.size();
        const QByteArrayView item = all.sliced(from, amp - from);
        from = amp + 1;
        const qsizetype eq = item.indexOf('=');
        if (eq < 0) continue;
        const std::string_view key(item.data(), size_t(eq));
        const QByteArrayView raw = item.sliced(eq + 1);
        bool ok = true;
        auto integer = [&] { return raw.toLongLong(&ok); };
        auto real = [&] { return raw.toDouble(&ok); };
        auto text = [&] { return QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toByteArray())); };
        if (key == "v") {
            version = integer() == DataVersion && ok;
        } else if (key == "r") {
            w.fill = std::string_view(raw.data(), size_t(raw.size())) == "fill";
            w.ring = std::string_view(raw.data(), size_t(raw.size())) == "ring";
        } else if (key == "rc") {
            for (const QByteArray& n : raw.toByteArray().split(',')) {
                const int count = n.toInt(&ok);
                // A non-number clears the whole list. A count below 1 ends the list but keeps the
                // counts before it.
                if (!ok || count < 1) break;
                w.ringCounts.append(count);
            }
            if (!ok) w.ringCounts.clear();
        } else if (key == "fr") {
            if (integer() == 1 && ok) o.fillRule = FillRule::Winding;
        } else if (key == "k") {
            const int k = int(integer());
            kind = ok && isKind(k);
            if (kind) o.kind = Kind(k);
        } else if (key == "f") {
            std::array<QByteArrayView, 4> v;
            qsizetype parts = 0;
            // Counting runs on to a fifth part, so anything other than exactly four numbers leaves
            // the frame unset. For example, "1,2,3,4,5" stops with parts at 5.
            for (qsizetype at = 0; at <= raw.size() && parts <= 4; ++parts) {
                qsizetype comma = raw.indexOf(',', at);
                if (comma < 0) comma = raw.size();
                if (parts < 4) v[size_t(parts)] = raw.sliced(at, comma - at);
                at = comma + 1;
            }
            frame = parts == 4;
            Long f[4] = {};
            for (int i = 0; frame && i < 4; ++i) {
                const qlonglong n = v[size_t(i)].toLongLong(&ok);
                frame = ok && n >= INT32_MIN && n <= INT32_MAX;
                f[i] = Long(n);
            }
            if (frame) o.setFrame(f[0], f[1], f[2], f[3]);
        } else if (key == "t") {
            const qsizetype colon = raw.indexOf(':');
            // The tag needs a name before the colon. A leading colon, or no colon at all, sets no
            // tag.
            if (colon > 0)
                o.setTag(QString::fromUtf8(QByteArray::fromPercentEncoding(raw.first(colon).toByteArray())),
                         QString::fromUtf8(QByteArray::fromPercentEncoding(raw.sliced(colon + 1).toByteArray())));
        } else if (key == "fn") {
            s.fontName = text();
        } else if (key == "x") {
            w.longText = text();
            w.hasLongText = true;
        } else if (key == "pp") {
            w.patternPng = QByteArray::fromBase64(raw.toByteArray(), QByteArray::Base64UrlEncoding);
        } else if (key == "a" || key == "th" || key == "ta") {
            const double d = real();
            if (!ok || !std::isfinite(d)) continue;
            (key == "a" ? o.angle : key == "th" ? s.textHeight : s.textAngle) = d;
        } else {
            const qlonglong n = integer();
            if (!ok || n < INT32_MIN || n > INT32_MAX) continue;
            const int v = int(n);
            if (key == "ls")
                s.lineStyle = v;
            else if (key == "lw")
                s.lineWidth = v;
            else if (key == "lc")
                s.lineColor = v;
            else if (key == "fm")
                s.fill = v == 0 ? FillMode::Solid : v == 1 ? FillMode::None : FillMode::Picture;
            else if (key == "fc")
                s.fillColor = v;
            else if (key == "ps")
                s.pictureStyle = v;
            else if (key == "pb")
                s.pictureBackColor = v;
            else if (key == "al")
                s.textAlign = v;
            else if (key == "tm")
                s.textMode = v;
            else if (key == "tf") {
                // The bits are 1 bold, 2 italic, 4 strikeout and 8 underline.
                s.textBold = v & 1;
                s.textItalic = v & 2;
                s.textStrikeout = v & 4;
                s.textUnderline = v & 8;
            } else if (key == "tc")
                s.textColor = v;
            else if (key == "g")
                o.group = std::max(0, v);
            else if (key == "pi")
                w.patternId = v;
        }
    }
    if (!version) return std::nullopt;
    // A fill or ring record needs no kind or frame of its own. An object record needs both.
    if (!w.fill && !w.ring && !(kind && frame)) return std::nullopt;
    return w;
}

// Builds the drawing from the entities once the sheet is known.
class Builder {
public:
    Builder(const QString& path, const Records& c, DrawModel& model) : path_(path), c_(c), model_(model) {}

    // The sheet has to be set first, because it fixes map_, which every entity's coordinates pass
    // through. A fill or set of rings still waiting at the end is then closed off.
    void build() {
        sheet();
        for (size_t i = 0; i < c_.entities.size(); ++i)
            entity(c_.entities[i]);
        flushFill();
        endRings();
    }

private:
    // Sets map_ and the page size from the file's unit and the area it draws in.
    void sheet() {
        // Inches in the file's unit by its code: feet, miles, millimetres, centimetres, metres, yards;
        // any other code is taken as inches.
        constexpr std::pair<int, double> inches[] = {{2, 12},       {3, 63360},      {4, 1 / 25.4},
                                                     {5, 1 / 2.54}, {6, 1 / 0.0254}, {10, 36}};
        double fileToInch = 1;
        for (const auto& [code, perUnit] : inches)
            if (c_.insUnits == code) fileToInch = perUnit;
        // perUnit is file units per drawing unit. With millimetres, fileToInch is 1/25.4, so
        // perUnit is 25.4 / UnitsPerInch.
        map_.perUnit = 1 / (UnitsPerInch * fileToInch);
        // The sheet is the limits that hold what is drawn (always those of a page of ours); else the
        // extent the file gives where it holds what is drawn, else the extent of what is drawn.
        const auto given = [](const std::optional<QPointF>& a, const std::optional<QPointF>& b) -> std::optional<QRectF> {
            if (a && b && b->x() > a->x() && b->y() > a->y()) return QRectF(*a, *b);
            return std::nullopt;
        };
        const auto holds = [](const QRectF& outer, const QRectF& inner) {
            const double slack = 1e-9 * std::max(outer.width(), outer.height());
            return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack &&
                   inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
        };
        std::optional<QRectF> found = given(c_.limMin, c_.limMax);
        bool ours = false;
        // One entity with data is enough to treat the file as written by this program.
        for (size_t i = 0; i < c_.entities.size() && !ours; ++i)
            ours = c_.entities[i].hasData;
        if (!found || !ours) {
            const std::optional<QRectF> drawn = extent(), stated = given(c_.extMin, c_.extMax);
            // Valid limits that hold the drawing are kept, even in a foreign file. Otherwise the
            // stated extents are used if they hold it, and the drawn extent if not. If nothing is
            // drawn, the limits stand, or there is no sheet.
            if (drawn && !(found && holds(*found, *drawn))) found = stated && holds(*stated, *drawn) ? stated : drawn;
        }
        if (!found) { // nothing gives a sheet: the model's own, from the origin
            // Only y0 is set here: it turns the model's page height into file units so that the y
            // axis flips about the page.
            map_.y0 = model_.pageHeight() * map_.perUnit;
            return;
        }
        const QRectF box = *found; // y up: top() is the lowest y
        map_.x0 = box.left();
        // File y grows upwards, so the highest y becomes the sheet's top edge.
        map_.y0 = box.bottom();
        // A sheet thinner than one drawing unit is widened to 1.
        const Long w = std::max<Long>(1, toLong(box.width() / map_.perUnit));
        const Long h = std::max<Long>(1, toLong(box.height() / map_.perUnit));
        model_.setPageWidth(w);
        model_.setPageHeight(h);
        model_.setUnitsLeft(0);
        model_.setUnitsTop(0);
        model_.setUnitsWidth(w);
        model_.setUnitsHeight(h);
    }

    // The box of every point the drawing's entities reach, in file coordinates.
    std::optional<QRectF> extent() const {
        // Only entities that show are counted. With none, x1 stays above x2 and there is no
        // extent.
        double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
        auto take = [&](QPointF p) {
            x1 = std::min(x1, p.x()), y1 = std::min(y1, p.y()), x2 = std::max(x2, p.x()),
            y2 = std::max(y2, p.y());
        };
        for (size_t i = 0; i < c_.entities.size(); ++i) {
            const Entity& e = c_.entities[i];
            if (!shows(e)) continue;
            for (const QPointF& p : e.pts)
                take(p);
            for (const auto& loop : hatchLoops(e))
                for (const QPointF& p : loop)
                    take(p);
            switch (e.type) {
            case Entity::CircleE:
            case Entity::ArcE:
                take(e.c - QPointF(e.r, e.r));
                take(e.c + QPointF(e.r, e.r));
                break;
            case Entity::EllipseE: {
                // The major axis length in every direction gives a box that holds the whole
                // ellipse at any turn.
                const double a = std::hypot(e.axis.x(), e.axis.y());
                take(e.c - QPointF(a, a));
                take(e.c + QPointF(a, a));
                break;
            }
            case Entity::TextE:
                take(e.hjust || e.vjust ? e.ap : e.ip);
                break;
            case Entity::MTextE:
                take(e.ip);
                break;
            case Entity::ImageE:
                take(e.ip);
                take(e.ip + e.u * e.pw + e.v * e.ph);
                break;
            default:
                break;
            }
        }
        if (x1 > x2) return std::nullopt;
        return QRectF(QPointF(x1, y1), QPointF(x2, y2));
    }

    static QVector<QVector<QPointF>> hatchLoops(const Entity& e) {
        // Loops the record reader already built take priority. Otherwise they are made from the
        // raw boundary data.
        return !e.loops.isEmpty() || e.raw.empty() ? e.loops : fillLoops(e.raw);
    }

    Long toLong(double v) const {
        // Values past 2e9 units, or values that are not numbers, are reported through damagedFile
        // instead of being rounded into an int.
        if (!std::isfinite(v) || std::abs(v) > 2.0e9)
            damagedFile(path_, QStringLiteral("a coordinate beyond the drawing's range"));
        return Long(std::lround(v));
    }
    QPoint sheetPoint(const QPointF& f) const {
        const QPointF u = map_.toSheet(f);
        return QPoint(toLong(u.x()), toLong(u.y()));
    }
    double units(double fileLength) const { return fileLength / map_.perUnit; }

    // Each entity is handled in file order. It may continue a shape with holes, be held as a fill
    // for the next entity, come back as an object of ours, or be read from its geometry.
    void entity(const Entity& e) {
        std::optional<Written> w;
        if (e.hasData) w = parseData(e.data);
        // A ring that does not fit the pending shape is read like any other entity, and the
        // pending shape is closed first.
        if (w && w->ring && addRing(e)) return;
        endRings();
        if (w && w->fill) {
            // A fill still held and not used by the entity before becomes its own polygon before
            // this one is held.
            flushFill();
            fill_ = &e;
            return;
        }
        // If ours succeeds, it uses the held fill's colour. Otherwise that fill is flushed as a
        // shape of its own.
        if (w && ours(e, *w)) return;
        flushFill();
        const int before = model_.count();
        foreign(e);
        if (w) // moved or changed elsewhere: the shape as it is now, with its names
            for (int i = before; i < model_.count(); ++i) {
                model_.at(i).tags = w->object.tags;
                model_.at(i).group = w->object.group;
            }
    }

    // An object written by this program whose entity is as it was written: back as it was.
    bool ours(const Entity& e, const Written& w) {
        // Polylines are checked by their vertices against the stored frame. Other kinds are
        // checked by comparing shapes, within half a drawing unit in file units.
        const DrawObject& src = w.object;
        const bool poly = src.kind == Polyline || src.kind == Polygon;
        QVector<QPoint> vertices;
        if (poly) {
            // The points are the shape; they must still span the frame.
            if (e.type != Entity::PolyE || e.closed != (src.kind == Polygon) || e.pts.isEmpty())
                return false;
            // Any arc segment means the shape was edited elsewhere, because this program writes
            // only straight vertices.
            for (double b : e.bulges)
                if (b != 0) return false;
            vertices = sheetPoints(e.pts);
            // The first ring of a shape with holes spans the frame only with the others.
            if (w.ringCounts.size() > 1 ? e.pts.size() != w.ringCounts[0] || src.kind != Polygon
                                        : !spansFrame(vertices, src))
                return false;
        } else if (!sameShape(shapeOf(src, map_, false), shapeFromEntity(e), 0.5 * map_.perUnit)) {
            return false;
        }
        DrawObject& o = model_.add(src.kind, src.x1, src.y1, src.x2, src.y2);
        o.angle = src.angle;
        o.style = src.style;
        o.tags = src.tags;
        o.group = src.group;
        if (poly) {
            model_.setVertices(o, vertices);
            o.setFrame(src.x1, src.y1, src.x2, src.y2); // the vertices are placed onto the frame
            o.fillRule = src.fillRule;
            // next starts at 1 because this entity was the first ring.
            if (w.ringCounts.size() > 1) rings_ = {o.id, w.ringCounts, 1, vertices, {}};
        }
        // The long text in the data is preferred. Otherwise the entity's own text is used.
        if (src.kind == Text) o.text = w.hasLongText ? w.longText : unescapeText(e.text, true);
        if (src.kind == Bitmap) o.picture = pictureOf(e);
        const int rgb = e.attrib.color24;
        // A true colour on the entity overrides the stored colour, so a recolouring done elsewhere
        // is kept.
        if (rgb >= 0 && src.kind != Bitmap)
            (src.kind == Text ? o.style.textColor : o.style.lineColor) = fromRgb24(rgb);
        // A pattern image is carried once, under its id. Later objects with the same id take it
        // from patterns_.
        if (!w.patternPng.isEmpty()) patterns_.insert(w.patternId, decodeImage(w.patternPng, "png", path_));
        if (o.style.fill == FillMode::Picture) o.style.fillPicture = patterns_.value(w.patternId);
        if (fill_) {
            if (o.style.fill != FillMode::None && fill_->attrib.color24 >= 0)
                o.style.fillColor = fromRgb24(fill_->attrib.color24);
            fill_ = nullptr;
        }
        return true;
    }

    // Turns an entity into the Shape form shapeOf gives, for sameShape. An elliptic arc, a text
    // whose vjust is not 2, and other types stay an empty Shape.
    Shape shapeFromEntity(const Entity& e) const {
        Shape s;
        switch (e.type) {
        case Entity::LineE:
            s.type = Shape::Segment;
            s.pts = e.pts;
            break;
        case Entity::PolyE:
            s.type = Shape::Poly;
            s.pts = e.pts;
            s.bulges = e.bulges;
            s.closed = e.closed;
            break;
        case Entity::EllipseE:
            if (std::abs(e.a1) > 1e-9 || std::abs(e.a2 - 2 * M_PI) > 1e-9) break;
            s.type = Shape::EllipseShape;
            s.centre = e.c;
            s.major = e.axis;
            s.ratio = e.ratio;
            break;
        case Entity::TextE:
            if (e.vjust != 2) break;
            s.type = Shape::TextShape;
            s.pts = {e.ap};
            s.height = e.height;
            s.rotation = e.rotation;
            s.hjust = e.hjust;
            break;
        case Entity::ImageE:
            s.type = Shape::Image;
            s.pts = {e.ip};
            s.u = e.u;
            s.v = e.v;
            s.pw = e.pw;
            s.ph = e.ph;
            break;
        default:
            break;
        }
        return s;
    }

    // A QRect's right edge is left plus width minus 1, so that edge is worked out here. Each edge
    // may differ from the frame by 1 unit after rounding.
    static bool spansFrame(const QVector<QPoint>& vertices, const DrawObject& src) {
        const QRect span = QPolygon(vertices).boundingRect();
        const QRectF frame = src.frameRect();
        return std::abs(span.left() - frame.left()) <= 1 && std::abs(span.top() - frame.top()) <= 1 &&
               std::abs(span.left() + span.width() - 1 - frame.right()) <= 1 &&
               std::abs(span.top() + span.height() - 1 - frame.bottom()) <= 1;
    }

    // The further rings of a shape with holes, while each comes as it was written.
    bool addRing(const Entity& e) {
        // The entity must be the next ring in turn: a closed polyline with exactly the count the
        // data gave for it.
        if (!rings_.id || e.type != Entity::PolyE || !e.closed ||
            e.pts.size() != rings_.counts[rings_.next])
            return false;
        for (double b : e.bulges)
            if (b != 0) return false;
        // starts holds the index in the joined vertices where each further ring begins.
        rings_.starts.append(int(rings_.vertices.size()));
        rings_.vertices += sheetPoints(e.pts);
        if (++rings_.next == rings_.counts.size()) endRings();
        return true;
    }

    // The shape gets the rings that came; placed onto its frame only when they all did.
    void endRings() {
        // Called whenever an entity is not a ring of the pending shape, and once at the end. A
        // shape whose rings stopped early keeps the rings it got.
        if (!rings_.id) return;
        DrawObject* o = model_.find(rings_.id);
        const bool whole = rings_.next == rings_.counts.size();
        if (o) {
            // The frame is copied before setVertices, so it can be restored after the vertices are
            // set.
            const DrawObject frame = *o;
            model_.setVertices(*o, rings_.vertices);
            o->ringStarts = rings_.starts;
            if (whole && spansFrame(rings_.vertices, frame)) o->setFrame(frame.x1, frame.y1, frame.x2, frame.y2);
        }
        rings_ = {};
    }

    // A fill whose shape did not follow it stands as a filled polygon of its own.
    void flushFill() {
        if (!fill_) return;
        const Entity* e = fill_;
        // fill_ is cleared before foreign runs, so no later entity takes this fill's colour.
        fill_ = nullptr;
        foreign(*e);
    }

    // Layer names are matched without regard to case. An unknown layer gives a default LayerInfo.
    LayerInfo layerOf(const Entity& e) const { return c_.layers.value(c_.decode(e.attrib.layer).toUpper()); }

    Long colorOf(const Entity& e) const {
        // A true colour comes first, then 256 for the layer's colour, then the index palette.
        if (e.attrib.color24 >= 0) return fromRgb24(e.attrib.color24);
        const int index = e.attrib.color;
        if (index == 256) return layerOf(e).color;
        return indexColor(index);
    }

    Style styleOf(const Entity& e) const {
        Style s = model_.defaults();
        const LayerInfo layer = layerOf(e);
        s.lineColor = colorOf(e);
        s.textColor = s.lineColor;
        s.fill = FillMode::None;
        // BYLAYER in any case takes the layer's linetype. The same holds for a weight of -1. Other
        // negative weights keep the default width.
        QString linetype = QString::fromStdString(e.attrib.linetype);
        if (linetype.compare(QLatin1StringView("BYLAYER"), Qt::CaseInsensitive) == 0)
            linetype = layer.linetype;
        s.lineStyle = styleOfLinetype(linetype);
        int weight = e.attrib.weight;
        if (weight == -1) weight = layer.weight;
        if (weight >= 0) s.lineWidth = widthOfLineWeight(weight);
        return s;
    }

    QVector<QPoint> sheetPoints(const QVector<QPointF>& pts) const {
        QVector<QPoint> out;
        out.reserve(pts.size());
        for (const QPointF& p : pts)
            out << sheetPoint(p);
        return out;
    }

    void addPoly(Kind kind, const QVector<QPoint>& points, const Style& style) {
        if (points.isEmpty()) return;
        // The object starts at its first point. setVertices then gives it its real extent.
        DrawObject& o = model_.add(kind, points[0].x(), points[0].y(), points[0].x(), points[0].y());
        o.style = style;
        model_.setVertices(o, points);
    }

    void addText(const QString& text, QPointF anchor, double heightFile, double rotation, int align,
                 const Style& s) {
        const QPoint a = sheetPoint(anchor);
        DrawObject& o = model_.add(Text, a.x(), a.y(), a.x(), a.y());
        o.style = s;
        // Stored negative, as an em in drawing units: the cap height divided by CapPerEm, as
        // shapeOf reads it back.
        o.style.textHeight = -units(heightFile) / CapPerEm;
        o.style.textAngle = normalAngle(rotation);
        o.style.textAlign = align;
        o.text = text;
    }

    // Not hidden, not on paper, not on a layer that is off (but for outlines of ours kept there).
    bool shows(const Entity& e) const {
        // A layer that is off hides foreign entities only. Entities carrying our data still show.
        return !e.invisible && !e.attrib.paperSpace && (!layerOf(e).hidden || e.hasData);
    }

    // An entity of another program, from its geometry; those of one insert make a group.
    void foreign(const Entity& e) {
        if (!shows(e)) return;
        const int before = model_.count();
        foreignShape(e);
        // Entities of one insert that follow each other share one group. A new insert number
        // starts a new group, which is numbered on the first object it adds, starting from 1.
        // Returning to an earlier insert after another one gives a new group.
        if (e.insert <= 0) return;
        if (e.insert != insert_) insert_ = e.insert, group_ = 0;
        if (model_.count() > before && group_ == 0) group_ = ++groups_;
        for (int i = before; i < model_.count(); ++i)
            model_.at(i).group = group_;
    }

    void foreignShape(const Entity& e) {
        Style s = styleOf(e);
        switch (e.type) {
        case Entity::LineE: {
            const QPoint a = sheetPoint(e.pts[0]), b = sheetPoint(e.pts[1]);
            model_.add(Line, a.x(), a.y(), b.x(), b.y()).style = s;
            break;
        }
        case Entity::PolyE: {
            if (e.pts.isEmpty()) break;
            QVector<QPointF> pts{e.pts[0]};
            const qsizetype n = e.pts.size();
            // A closed polyline also draws the segment from its last point back to the first. For
            // example, three closed points give the segments 0→1, 1→2 and 2→0, and the repeated
            // first point is then removed.
            for (qsizetype i = 0; i + 1 < n || (e.closed && i < n && n > 1); ++i) {
                const double bulge = i < e.bulges.size() ? e.bulges[i] : 0;
                appendBulge(pts, e.pts[i], e.pts[(i + 1) % n], bulge);
            }
            if (e.closed && pts.size() > 1) pts.removeLast(); // back at the start
            addPoly(e.closed ? Polygon : Polyline, sheetPoints(pts), s);
            break;
        }
        case Entity::CircleE: {
            // The corners take +r and -r on y because the y axis flips on the way to the sheet.
            const QPoint a = sheetPoint(e.c + QPointF(-e.r, e.r)), b = sheetPoint(e.c + QPointF(e.r, -e.r));
            model_.add(Ellipse, a.x(), a.y(), b.x(), b.y()).style = s;
            break;
        }
        case Entity::ArcE: {
            QVector<QPointF> pts;
            appendArc(pts, e.c, QPointF(e.r, 0), 1, e.a1, e.a2, true);
            addPoly(Polyline, sheetPoints(pts), s);
            break;
        }
        case Entity::EllipseE: {
            // Only a full turn becomes an Ellipse object, turned to its axis. A partial one is
            // traced as a polyline.
            const bool whole = std::abs(std::abs(e.a2 - e.a1) - 2 * M_PI) < 1e-9;
            const double a = std::hypot(e.axis.x(), e.axis.y());
            if (whole && a > 0) {
                const QPointF c = map_.toSheet(e.c);
                const double rx = units(a), ry = units(a * e.ratio);
                const QPoint p1(toLong(c.x() - rx), toLong(c.y() - ry)),
                    p2(toLong(c.x() + rx), toLong(c.y() + ry));
                DrawObject& o = model_.add(Ellipse, p1.x(), p1.y(), p2.x(), p2.y());
                o.style = s;
                o.angle = normalAngle(qRadiansToDegrees(std::atan2(e.axis.y(), e.axis.x())));
            } else {
                QVector<QPointF> pts;
                appendArc(pts, e.c, e.axis, e.ratio, e.a1, e.a2, true);
                addPoly(Polyline, sheetPoints(pts), s);
            }
            break;
        }
        case Entity::TextE: {
            if (e.height <= 0) break;
            double rotation = e.rotation;
            QPointF p = e.hjust || e.vjust ? e.ap : e.ip;
            int align = std::clamp(e.hjust, 0, 2);
            int vjust = e.vjust;
            // Hjust 3 and 5 place the text between the two points along their direction, on the
            // baseline. Hjust 4 centres it both ways.
            if (e.hjust == 3 || e.hjust == 5) { // aligned or fitted between the two points
                p = (e.ip + e.ap) / 2;
                const QPointF d = e.ap - e.ip;
                if (d != QPointF()) rotation = qRadiansToDegrees(std::atan2(d.y(), d.x()));
                align = 1;
                vjust = 0;
            } else if (e.hjust == 4) {
                align = 1;
                vjust = 2;
            }
            const double em = e.height / CapPerEm;
            const auto [cs, sn] = cosSinDegrees(rotation);
            const QPointF up(-sn, cs);
            // The anchor sits AnchorPerEm em above the baseline. lift carries a bottom, middle or
            // top alignment point to it, as vjust 1, 2 or 3 asks.
            const double lift = vjust == 1   ? (AnchorPerEm + DescentPerEm) * em
                                : vjust == 2 ? (AnchorPerEm - CapPerEm / 2) * em
                                : vjust == 3 ? (AnchorPerEm - CapPerEm) * em
                                             : AnchorPerEm * em;
            addText(unescapeText(e.text, true), p + up * lift, e.height, rotation, align, s);
            break;
        }
        case Entity::MTextE: {
            if (e.height <= 0) break;
            const QStringList lines = mtextLines(e.text);
            // The attachment numbers 1 to 9 go by rows from the top. For example, 5 gives column 1
            // and row 1, which is the middle centre.
            const int column = std::clamp((e.attach - 1) % 3, 0, 2),
                      row = std::clamp((e.attach - 1) / 3, 0, 2);
            const double h = e.height, step = h * 5 / 3 * e.spacing;
            const double block = h + (lines.size() - 1) * step;
            const double top = row == 0   ? 0
                               : row == 1 ? block / 2
                                          : block; // cap top of the first line above the point
            const auto [cs, sn] = cosSinDegrees(e.rotation);
            const QPointF up(-sn, cs);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Empty lines add nothing, but they still take their line step, so the lines after
                // them stay in place.
                if (lines[i].isEmpty()) continue;
                const double em = h / CapPerEm;
                const double capTop = top - i * step;
                addText(lines[i], e.ip + up * (capTop - CapPerEm * em + AnchorPerEm * em), h, e.rotation,
                        column, s);
            }
            break;
        }
        case Entity::SolidE: {
            QVector<QPointF> pts = e.pts;
            // A SOLID whose third and fourth points coincide is a triangle.
            if (near(pts[2], pts[3], 1e-12)) pts.removeLast();
            s.fill = FillMode::Solid;
            s.fillColor = s.lineColor;
            s.lineStyle = NoLine;
            addPoly(Polygon, sheetPoints(pts), s);
            break;
        }
        case Entity::HatchE:
            // A pattern of lines as the drawing's nearest: hatching in its colour within its outline.
            s.fill = e.solid ? FillMode::Solid : FillMode::Picture;
            s.fillColor = s.lineColor;
            if (!e.solid) s.fillPicture = hatching(s.lineColor);
            s.lineStyle = e.solid ? NoLine : s.lineStyle;
            // Its loops as one shape, so that a loop inside another cuts a hole, as CAD programs fill.
            {
                QList<QVector<QPoint>> loops;
                for (const QVector<QPointF>& loop : hatchLoops(e))
                    if (loop.size() >= 3) loops << sheetPoints(loop);
                // The loops are filled with the alternate rule, so a loop inside another cuts a
                // hole.
                if (!loops.isEmpty()) model_.addRings(loops, FillRule::Alternate).style = s;
            }
            break;
        case Entity::PointE: {
            // A small round mark, a full stop on a page, and seen on a sheet of any size.
            const QPoint c = sheetPoint(e.pts[0]);
            // The radius is at least 6 units, or 1/400 of the page's larger side.
            const Long r = std::max<Long>(6, Long(std::max(model_.pageWidth(), model_.pageHeight()) / 400));
            s.fill = FillMode::Solid;
            s.fillColor = s.lineColor;
            model_.add(Ellipse, c.x() - r, c.y() - r, c.x() + r, c.y() + r).style = s;
            break;
        }
        case Entity::InsertE:
            // An insert adds nothing itself. Its entities come marked with its number.
            break;
        case Entity::ImageE: {
            if (e.pw <= 0 || e.ph <= 0) break;
            const QPointF uw = e.u * e.pw, vh = e.v * e.ph;
            const QPointF c = map_.toSheet(e.ip + (uw + vh) / 2);
            const double w = units(std::hypot(uw.x(), uw.y())), h = units(std::hypot(vh.x(), vh.y()));
            // The frame is the image's edges unturned about their centre, and the angle comes from
            // u.
            DrawObject& o = model_.add(Bitmap, toLong(c.x() - w / 2), toLong(c.y() - h / 2),
                                       toLong(c.x() + w / 2), toLong(c.y() + h / 2));
            o.angle = normalAngle(qRadiansToDegrees(std::atan2(e.u.y(), e.u.x())));
            o.picture = pictureOf(e);
            break;
        }
        }
    }

    // The picture an IMAGE shows: its file as named, beside the drawing, or by its bare name there.
    QImage pictureOf(const Entity& e) const {
        // The result is kept by the name the file gives, including an empty result when nothing
        // was found.
        const QString file = qfile::Normalize(c_.imageFiles.value(e.ref));
        if (file.isEmpty()) return {};
        // Many images name one file: it is looked for once.
        const auto named = named_.constFind(file);
        if (named != named_.cend()) return *named;
        return *named_.insert(file, findPicture(file));
    }

    QImage findPicture(const QString& file) const {
        const QString folder = qfile::FolderOf(qfile::Normalize(path_));
        QStringList candidates;
        // Relative names are taken from the drawing's folder. Any name is also tried by its bare
        // file name in that folder.
        if (QFileInfo(file).isAbsolute())
            candidates << file;
        else
            candidates << folder + file;
        candidates << folder + qfile::NameOf(file);
        for (const QString& c : candidates) {
            const QString found = qfile::Resolve(c);
            const auto known = pictures_.constFind(found);
            if (known != pictures_.cend()) return *known;
            if (!QFileInfo(found).isFile()) continue;
            QImage image;
            try {
                image = readImageFile(found);
            } catch (const QmError& e) { // a linked picture that is damaged shows as an empty frame
                // A damaged picture becomes an empty image and is cached as such. Any other error
                // is passed on.
                if (e.number() != qmerr::DamagedFile) throw;
            }
            pictures_.insert(found, image);
            return image;
        }
        return {};
    }

    // Lines at 45 degrees in the colour, eight pixels apart, on white.
    QImage hatching(Long color) const {
        // The pattern is an 8 by 8 one-bit image: index 0 is white and index 1 is the colour, set
        // along the diagonal from the bottom left to the top right. It tiles into continuous
        // lines, and each colour is made once.
        const auto known = hatchings_.constFind(color);
        if (known != hatchings_.cend()) return *known;
        QImage p(8, 8, QImage::Format_Mono);
        p.setColorTable({qRgb(255, 255, 255), toQColor(color).rgb()});
        p.fill(0);
        for (int i = 0; i < 8; ++i)
            p.setPixel(i, 7 - i, 1);
        return *hatchings_.insert(color, p);
    }

    QString path_;
    const Records& c_;
    DrawModel& model_;
    // A group is given on the first object an insert adds, so an insert that draws nothing uses no
    // number.
    int insert_ = 0, group_ = 0, groups_ = 0; // the insert drawn last, its group, the groups given
    mutable QHash<Long, QImage> hatchings_;
    Mapping map_;
    // Points into c_'s entity list, which outlives the Builder.
    const Entity* fill_ = nullptr;
    // A polygon with holes waiting for its further rings. An id of 0 means none is waiting.
    struct PendingRings {
        Long id = 0;
        QVector<int> counts;
        qsizetype next = 0;
        QVector<QPoint> vertices;
        QVector<int> starts;
    } rings_;
    QHash<int, QImage> patterns_;
    mutable QHash<QString, QImage> pictures_; // each file read once
    mutable QHash<QString, QImage> named_;    // by the name the file gives
};

} // namespace

// The drawing is built in a separate model with redrawing off, and handed to adoptLoaded only once
// building has finished. An error before then leaves `into` untouched.
void readDxf(const QString& path, DrawModel& into) {
    const qtext::WholeFile file(path);
    const Records records = readRecords(file.bytes(), path);
    DrawModel loaded;
    loaded.setRedraw(false);
    Builder(path, records, loaded).build();
    adoptLoaded(into, std::move(loaded), path);
}

} // namespace draw
