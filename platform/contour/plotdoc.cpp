// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/contour/plotdoc.h"

#include "platform/contour/mapshapes.h"
#include "platform/contour/plotshape.h"
#include "platform/drawing/drawrender.h"
#include "platform/drawing/picture.h"
#include "platform/qmerror.h"
#include "platform/windowhooks.h"

#include <QFontMetricsF>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace contour {

using draw::Long;

// ---- interfaces: members a shape lacks ------------------------------------------------------------

TextFont& Shape::Font() {
    // Shapes with no font end up here and the call fails with EngineCallFailed. TextShape
    // overrides this to hand back itself.
    raiseCallFailed(QStringLiteral("only a text has a font"));
}
// Every shape fails here unless a subclass overrides overlays, and the index is not looked at.
Overlay& Shape::Overlays(int) {
    raiseCallFailed(QStringLiteral("only a contour map has overlays"));
}
// The view getters and setters below fail the same way for every shape that does not override
// them.
double Shape::ViewRotation() const {
    raiseCallFailed(QStringLiteral("only a map has a view"));
}
void Shape::ViewRotation(double) {
    raiseCallFailed(QStringLiteral("only a map has a view"));
}
double Shape::ViewTilt() const {
    raiseCallFailed(QStringLiteral("only a map has a view"));
}
void Shape::ViewTilt(double) {
    raiseCallFailed(QStringLiteral("only a map has a view"));
}

// Every failure this file raises reaches the caller under the one number EngineCallFailed. guarded
// checks for that number to let such failures through unchanged.
void raiseCallFailed(const QString& reason) {
    raiseError(qmerr::EngineCallFailed, reason);
}

namespace {
// Null until setApplication installs one. While it is null, application() falls back to the
// engine, so passing nullptr restores the engine.
Application* installed = nullptr;

// Rejects NaN and both infinities, naming the argument in the reason, e.g. "Width is not a
// number".
void checkFinite(double v, const char* what) {
    if (!std::isfinite(v)) raiseCallFailed(QStringLiteral("%1 is not a number").arg(QLatin1String(what)));
}
// Checks finiteness first, then sign. A size of exactly 0 passes.
void checkSize(double v, const char* what) {
    checkFinite(v, what);
    if (v < 0) raiseCallFailed(QStringLiteral("%1 below 0").arg(QLatin1String(what)));
}
} // namespace

// Tests can install their own application; everything else gets the engine singleton.
Application& application() {
    return installed ? *installed : engine();
}
void setApplication(Application* app) {
    installed = app;
}

// ---- shapes: common ------------------------------------------------------------------------------

void PlotShape::replaceObjects() {
    // Removes every drawing object this shape made, matching by id in one pass over the drawing. A
    // shape with no objects yet skips the pass. under_ is cleared along with ids_.
    if (!ids_.empty()) {
        const QSet<Long> old(ids_.begin(), ids_.end());
        doc_.drawing_.removeIf([&](const draw::DrawObject& o) { return old.contains(o.id); });
        ids_.clear();
        under_.clear();
    }
    // The flag is cleared before laying out, so layOutStale will not redo this shape again until
    // another change marks it.
    stale_ = false;
    layOut();
}

// With redraw off, a change only marks the shape stale, and layOutStale rebuilds it when
// AutoRedraw is turned back on. Otherwise redraw is held off while objects are replaced and
// restacked. Because this point is only reached with redraw on, switching it on afterwards
// restores the previous state.
void PlotShape::relayout() {
    MDrawPro& m = doc_.drawing_;
    if (!m.redraw()) {
        stale_ = true;
        return;
    }
    m.setRedraw(false);
    replaceObjects();
    // Shapes added later stay in front, and what lies beneath stays at the back.
    QVector<Long> later;
    bool after = false;
    for (const auto& s : doc_.shapes_) {
        if (after) later += QVector<Long>(s->ids_.begin(), s->ids_.end());
        if (s.get() == this) after = true;
    }
    if (!later.isEmpty()) m.restack(later, draw::DrawModel::Restack::ToFront);
    // The shape's fresh objects or the restack may have covered underlays, so all of them are sent
    // back again.
    if (!later.isEmpty() || !under_.empty()) doc_.sinkUnderlays();
    m.setRedraw(true);
}

// Each object a shape makes must go through here, or through addPath, so its id is recorded and
// replaceObjects can remove it later.
draw::DrawObject& PlotShape::addObject(draw::Kind kind, Long x1, Long y1, Long x2, Long y2) {
    draw::DrawObject& o = doc_.drawing_.add(kind, x1, y1, x2, y2);
    ids_.push_back(o.id);
    return o;
}

// Points arrive in page inches with y up and are converted one by one. The object is made with an
// empty box and gets its vertices afterwards.
draw::DrawObject& PlotShape::addPath(draw::Kind kind, const std::vector<QPointF>& pts) {
    QVector<QPoint> v;
    v.reserve(qsizetype(pts.size()));
    for (const QPointF& p : pts)
        v.append(units(p));
    draw::DrawObject& o = addObject(kind, 0, 0, 0, 0);
    doc_.drawing_.setVertices(o, v);
    return o;
}

// Turns page inches with y up from the lower edge into drawing units with y down from the top,
// rounding to the nearest unit. With 600 units per inch on a landscape page 8.5 in high, (1, 8.5)
// becomes (600, 0) and (1, 0) becomes (600, 5100).
QPoint PlotShape::units(QPointF in) const {
    return QPoint(int(std::lround(in.x() * UnitsPerInch)),
                  int(std::lround((doc_.pageHeightInches() - in.y()) * UnitsPerInch)));
}

// The inverse of units, without rounding, so a round trip through units can move a point by up to
// half a unit.
QPointF PlotShape::inches(QPointF u) const {
    return QPointF(u.x() / UnitsPerInch, doc_.pageHeightInches() - u.y() / UnitsPerInch);
}

// Alignments 1 to 3 map to 0 to 2, and anything outside that range is clamped: 0 gives 0 and 5
// gives 2.
draw::Style textStyle(double points, int hAlign) {
    draw::Style s;
    s.textHeight = -points / PointsPerInch * UnitsPerInch;
    s.textAlign = std::clamp(hAlign - 1, 0, 2);
    return s;
}

// Measures a throwaway text object left at its default position, so the box is relative to the
// anchor. TextShape moves it by anchor().
QRectF textBox(const QString& text, double points, int hAlign) {
    draw::DrawObject o;
    o.kind = draw::Text;
    o.text = text;
    o.style = textStyle(points, hAlign);
    return draw::objectBounds(o);
}

namespace {

// A shape whose objects are drawn to fill a box of its own: rectangles, polylines, pictures.
class BoxShape : public PlotShape {
public:
    using PlotShape::PlotShape;
    // Each setter validates its value, stores it and relays out. Width and height can never go
    // negative.
    double Width() const override { return w_; }
    void Width(double v) override {
        checkSize(v, "Width");
        w_ = v;
        relayout();
    }
    double Height() const override { return h_; }
    void Height(double v) override {
        checkSize(v, "Height");
        h_ = v;
        relayout();
    }
    double left() const override { return left_; }
    void left(double v) override {
        checkFinite(v, "left");
        left_ = v;
        relayout();
    }
    double top() const override { return top_; }
    void top(double v) override {
        checkFinite(v, "top");
        top_ = v;
        relayout();
    }

protected:
    // Upper-left corner in page inches with y up; w_ and h_ reach right and down from it.
    double left_ = 0, top_ = 0, w_ = 0, h_ = 0;
};

class RectangleShape : public BoxShape {
public:
    // Corners may come in any order. l=3, r=1, t=2, b=5 gives left 1, top 5, width 2, height 3.
    RectangleShape(PlotDocument& doc, double l, double t, double r, double b) : BoxShape(doc) {
        left_ = std::min(l, r);
        top_ = std::max(t, b);
        w_ = std::fabs(r - l);
        h_ = std::fabs(t - b);
    }

protected:
    void layOut() override {
        // a is the upper-left corner and b the lower-right one, both in drawing units.
        const QPoint a = units({left_, top_}), b = units({left_ + w_, top_ - h_});
        draw::DrawObject& o = addObject(draw::Rectangle, a.x(), a.y(), b.x(), b.y());
        o.style.fill = draw::FillMode::None; // a frame: what lies beneath stays seen
    }
};

class PolylineShape : public BoxShape {
public:
    // pts_ is never empty here, because AddPolyline requires two points or more. The box starts as
    // the points' own bounds, with top_ at their highest y.
    PolylineShape(PlotDocument& doc, std::vector<QPointF> pts) : BoxShape(doc), pts_(std::move(pts)) {
        const auto [x0, x1] =
            std::minmax_element(pts_.begin(), pts_.end(), [](auto a, auto b) { return a.x() < b.x(); });
        const auto [y0, y1] =
            std::minmax_element(pts_.begin(), pts_.end(), [](auto a, auto b) { return a.y() < b.y(); });
        bounds_ = QRectF(x0->x(), y0->y(), x1->x() - x0->x(), y1->y() - y0->y());
        left_ = bounds_.left();
        top_ = bounds_.bottom();
        w_ = bounds_.width();
        h_ = bounds_.height();
    }

protected:
    void layOut() override {
        // The points as given, stretched from their own bounds to the box; a line with no width or
        // height only moves along that axis.
        const double sx = bounds_.width() > 0 ? w_ / bounds_.width() : 1;
        const double sy = bounds_.height() > 0 ? h_ / bounds_.height() : 1;
        std::vector<QPointF> placed;
        for (const QPointF& p : pts_)
            placed.emplace_back(left_ + (p.x() - bounds_.left()) * sx,
                                top_ - (bounds_.bottom() - p.y()) * sy);
        addPath(draw::Polyline, placed);
    }

private:
    std::vector<QPointF> pts_;
    QRectF bounds_; // y up: bottom() is the highest y
};

class PictureShape : public BoxShape {
public:
    // Resolution comes in dots per meter, and an image with none is taken as 96 dpi. A 1920x1080
    // image at 96 dpi is 20 x 11.25 in; on an 11 x 8.5 page, fit = min(1, 0.55, 0.756) = 0.55,
    // giving 11 x 6.1875 in. Because fit is at most 1, a picture is only ever shrunk, never
    // enlarged.
    PictureShape(PlotDocument& doc, QImage image) : BoxShape(doc), image_(std::move(image)) {
        // Its own size at its resolution, shrunk to fit the page, at the page's upper left corner.
        const double dpmX = image_.dotsPerMeterX() > 0 ? image_.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = image_.dotsPerMeterY() > 0 ? image_.dotsPerMeterY() : 96 / 0.0254;
        w_ = image_.width() / (dpmX * 0.0254);
        h_ = image_.height() / (dpmY * 0.0254);
        const double fit = std::min({1.0, doc.pageWidthInches() / w_, doc.pageHeightInches() / h_});
        w_ *= fit;
        h_ *= fit;
        left_ = 0;
        top_ = doc.pageHeightInches();
    }

protected:
    void layOut() override {
        const QPoint a = units({left_, top_}), b = units({left_ + w_, top_ - h_});
        // The image reaches the drawing through nextPicture for this one add call and is cleared
        // right after.
        doc_.drawing().nextPicture = image_;
        addObject(draw::Bitmap, a.x(), a.y(), b.x(), b.y());
        doc_.drawing().nextPicture = QImage();
    }

private:
    QImage image_;
};

// A text placed by a point and its alignments; its box is the box of its line.
class TextShape : public PlotShape, public TextFont {
public:
    // Only the requested point, text, size and alignments are stored. The box and left/top are
    // measured from them on each call.
    TextShape(PlotDocument& doc, double x, double y, QString text)
        : PlotShape(doc), x_(x), y_(y), text_(std::move(text)) {}

    // Setting Width or Height rescales the font size, so the other dimension changes too. A text 2
    // in wide at size 10 set to Width 3 ends up at size 15.
    double Width() const override { return box().width() / UnitsPerInch; }
    void Width(double v) override {
        checkSize(v, "Width");
        scaleTo(v, Width());
    }
    double Height() const override { return box().height() / UnitsPerInch; }
    void Height(double v) override {
        checkSize(v, "Height");
        scaleTo(v, Height());
    }
    double left() const override { return inches(box().topLeft()).x(); }
    void left(double v) override {
        checkFinite(v, "left");
        // Moves x_ by the gap between the wanted and current left edge, so the alignment offset is
        // kept.
        x_ += v - left();
        relayout();
    }
    double top() const override { return inches(box().topLeft()).y(); }
    void top(double v) override {
        checkFinite(v, "top");
        y_ += v - top();
        relayout();
    }
    TextFont& Font() override { return *this; }

    double Size() const override { return size_; }
    // Must be strictly above 0, unlike Width and Height, which accept 0.
    void Size(double points) override {
        checkFinite(points, "Size");
        if (points <= 0) raiseCallFailed(QStringLiteral("a text size must be above 0"));
        size_ = points;
        relayout();
    }
    int HAlign() const override { return hAlign_; }
    // Alignments 1 to 3 are stored here and reach textStyle as 0 to 2.
    void HAlign(int a) override {
        if (a < 1 || a > 3) raiseCallFailed(QStringLiteral("no horizontal alignment %1").arg(a));
        hAlign_ = a;
        relayout();
    }
    int VAlign() const override { return vAlign_; }
    void VAlign(int a) override {
        if (a < 1 || a > 4) raiseCallFailed(QStringLiteral("no vertical alignment %1").arg(a));
        vAlign_ = a;
        relayout();
    }

protected:
    // The text is drawn as a point object at the anchor, with its box collapsed onto that point.
    void layOut() override {
        const QPoint a = anchor();
        draw::DrawObject& o = addObject(draw::Text, a.x(), a.y(), a.x(), a.y());
        o.style = textStyle(size_, hAlign_);
        o.text = text_;
    }

private:
    // The drawing's anchor is the middle of the line: moved from y by the vertical alignment.
    QPoint anchor() const {
        // Alignment 1 shifts by -b.top() so the top of the box lies at y. Alignment 3 shifts by
        // -b.bottom() so its bottom lies at y. Alignment 4 keeps the line's middle at y.
        const QPoint at = units({x_, y_});
        const QRectF b = textBox(text_, size_, hAlign_);
        double dy = 0;
        switch (vAlign_) {
        case 1:
            dy = -b.top();
            break;
        // Puts the baseline at y. Taking the box as one line cell, the baseline lies below the
        // middle by half its height times (ascent - descent)/(ascent + descent). The font is
        // measured at 256 pixels only to get that ratio. Ascent 200 and descent 56 give 0.5625, so
        // a box 100 units high shifts by -28 units. A zero cell gives no shift.
        case 2: {
            QFont f(textStyle(size_, hAlign_).fontName);
            f.setPixelSize(256);
            const QFontMetricsF fm(f);
            const double cell = fm.ascent() + fm.descent();
            dy = cell > 0 ? -b.height() / 2 * (fm.ascent() - fm.descent()) / cell : 0;
            break;
        }
        case 3:
            dy = -b.bottom();
            break;
        default:
            break;
        }
        return QPoint(at.x(), at.y() + int(std::lround(dy)));
    }
    // The text's box in drawing units, at its actual place on the page.
    QRectF box() const { return textBox(text_, size_, hAlign_).translated(anchor()); }
    void scaleTo(double wanted, double now) {
        // A zero wanted or current size leaves the text as it is, since scaling the font can never
        // reach 0.
        if (now <= 0 || wanted <= 0) return;
        size_ *= wanted / now;
        relayout();
    }

    // x_ and y_ are the requested point in page inches with y up, before the vertical alignment
    // shifts it.
    double x_, y_;
    QString text_;
    double size_ = 10;
    int hAlign_ = 1;
    int vAlign_ = 1;
};

// Turns any fault inside a member into the call's failure with its reason.
template <class F> decltype(auto) guarded(F&& f) {
    // Returns whatever f returns. EngineCallFailed passes through unchanged, missing files and bad
    // pictures get a worded reason, and any other QmError keeps its number in the text. Exceptions
    // that are neither a QmError nor a std::exception are not caught.
    try {
        return f();
    } catch (const QmError& e) {
        if (e.number() == qmerr::EngineCallFailed) throw;
        if (e.number() == qmerr::FileNotFound)
            raiseCallFailed(QStringLiteral("file not found: ") + e.detail());
        if (e.number() == qmerr::InvalidPicture)
            raiseCallFailed(QStringLiteral("not a picture: ") + e.detail());
        raiseCallFailed(QStringLiteral("error %1: %2").arg(e.number()).arg(e.detail()));
    } catch (const std::exception& e) {
        raiseCallFailed(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// ---- document ------------------------------------------------------------------------------------

class PlotDocument::Members : public DocWindow, public PageSettings, public ShapeCollection {
public:
    // One object serves as window 1, the page setup and the shape collection, and each member
    // forwards to the document.
    explicit Members(PlotDocument& doc) : doc_(doc) {}

    bool AutoRedraw() const override { return doc_.drawing_.redraw(); }
    void AutoRedraw(bool on) override {
        // Stale shapes are rebuilt before redraw goes back on, through replaceObjects, which does
        // not check redraw.
        if (on) doc_.layOutStale();
        doc_.drawing_.setRedraw(on);
    }
    int WindowState() const override { return doc_.windowState_; }
    void WindowState(int state) override {
        // Only values 1 to 3 are accepted; the value is stored and nothing else changes.
        if (state < 1 || state > 3) raiseCallFailed(QStringLiteral("no window state %1").arg(state));
        doc_.windowState_ = state;
    }
    int Orientation() const override { return doc_.orientation_; }
    void Orientation(int o) override { doc_.setOrientation(o); }

    Shape& AddRectangle(double l, double t, double r, double b) override {
        // All four corners are checked before any shape exists, so a bad value leaves the document
        // untouched.
        for (double v : {l, t, r, b})
            checkFinite(v, "a corner");
        return doc_.adopt(std::make_unique<RectangleShape>(doc_, l, t, r, b));
    }
    Shape& AddText(double x, double y, const QString& text) override {
        checkFinite(x, "x");
        checkFinite(y, "y");
        return doc_.adopt(std::make_unique<TextShape>(doc_, x, y, text));
    }
    Shape& AddPolyline(const std::vector<double>& xy) override {
        // Takes a flat x, y list: {0, 0, 1, 2} makes two points. Odd counts and counts below 4
        // fail.
        if (xy.size() < 4 || xy.size() % 2 != 0)
            raiseCallFailed(QStringLiteral("a polyline needs pairs of numbers for two points or more"));
        std::vector<QPointF> pts;
        for (size_t i = 0; i < xy.size(); i += 2) {
            checkFinite(xy[i], "a point");
            checkFinite(xy[i + 1], "a point");
            pts.emplace_back(xy[i], xy[i + 1]);
        }
        return doc_.adopt(std::make_unique<PolylineShape>(doc_, std::move(pts)));
    }
    Shape& AddContourMap(const QString& gridFile) override {
        // Reading the grid and building the map are guarded separately, so a read error and a map
        // error each become a call failure.
        return doc_.addContourMap(guarded([&] { return readGridFile(gridFile); }));
    }
    Shape& AddBaseMap(const QString& file) override {
        return doc_.adopt(guarded([&] { return makeBaseMap(doc_, file); }));
    }
    Shape& AddWireFrame(const QString& gridFile) override {
        return doc_.addWireFrame(guarded([&] { return readGridFile(gridFile); }));
    }

private:
    PlotDocument& doc_;
};

// Starts landscape (orientation_ 2), 11 x 8.5 in. The units extent is set equal to the page extent
// in units.
PlotDocument::PlotDocument(int number) : number_(number), members_(std::make_unique<Members>(*this)) {
    drawing_.setPageWidth(Long(11 * UnitsPerInch));
    drawing_.setUnitsWidth(drawing_.pageWidth());
    drawing_.setPageHeight(Long(8.5 * UnitsPerInch));
    drawing_.setUnitsHeight(drawing_.pageHeight());
}

PlotDocument::~PlotDocument() = default;

double PlotDocument::pageWidthInches() const {
    return landscape() ? 11 : 8.5;
}
double PlotDocument::pageHeightInches() const {
    return landscape() ? 8.5 : 11;
}

DocWindow& PlotDocument::Windows(int index) {
    // Any index other than 1 fails.
    if (index != 1) raiseCallFailed(QStringLiteral("a document has window 1 only"));
    return *members_;
}

PageSettings& PlotDocument::PageSetup() {
    return *members_;
}
ShapeCollection& PlotDocument::Shapes() {
    return *members_;
}

Shape& PlotDocument::Import(const QString& FileName) {
    // The picture's own size and resolution are used by PictureShape to fit it to the page.
    QImage image = guarded([&] { return LoadPicture(FileName); });
    return adopt(std::make_unique<PictureShape>(*this, std::move(image)));
}

Shape& PlotDocument::addContourMap(const ContourGrid& grid) {
    return adopt(guarded([&] { return makeContourMap(*this, grid); }));
}

Shape& PlotDocument::addWireFrame(const ContourGrid& grid) {
    return adopt(guarded([&] { return makeWireFrame(*this, grid); }));
}

Shape& PlotDocument::adopt(std::unique_ptr<PlotShape> shape) {
    // A new shape goes last in shapes_, which keeps it in front. The returned reference lasts as
    // long as the document, because shapes_ holds unique_ptrs and growing the vector moves only
    // the pointers.
    shapes_.push_back(std::move(shape));
    PlotShape& s = *shapes_.back();
    s.relayout();
    return s;
}

// In the shapes' order: each one laid out anew goes to the front, and every shape after it follows.
void PlotDocument::layOutStale() {
    // Once a stale shape has been rebuilt, its new objects sit in front of later shapes. So every
    // later shape that has objects is sent to the front in turn, which restores the order.
    bool moved = false;
    for (const auto& s : shapes_) {
        if (s->stale_) {
            s->replaceObjects();
            moved = true;
        } else if (moved && !s->ids_.empty()) {
            drawing_.restack(QVector<Long>(s->ids_.begin(), s->ids_.end()), draw::DrawModel::Restack::ToFront);
        }
    }
    if (moved) sinkUnderlays();
}

void PlotDocument::sinkUnderlays() {
    // Underlays of every shape are gathered in shape order and sent back in one restack.
    QVector<Long> under;
    for (const auto& s : shapes_)
        under += QVector<Long>(s->under_.begin(), s->under_.end());
    if (!under.isEmpty()) drawing_.restack(under, draw::DrawModel::Restack::ToBack);
}

void PlotDocument::setOrientation(int o) {
    // 1 is portrait and 2 landscape, matching landscape(). Setting the current value again returns
    // before the page is touched.
    if (o != 1 && o != 2) raiseCallFailed(QStringLiteral("no orientation %1").arg(o));
    if (o == orientation_) return;
    orientation_ = o;
    drawing_.setPageWidth(Long(pageWidthInches() * UnitsPerInch));
    drawing_.setUnitsWidth(drawing_.pageWidth());
    drawing_.setPageHeight(Long(pageHeightInches() * UnitsPerInch));
    drawing_.setUnitsHeight(drawing_.pageHeight());
    // Shapes keep their page positions, measured from the lower edge.
    for (const auto& s : shapes_)
        s->relayout();
    drawing_.refresh();
}

// ---- application ---------------------------------------------------------------------------------

class PlotApplication::Collection : public DocumentCollection {
public:
    explicit Collection(PlotApplication& app) : app_(app) {}
    Document& Add() override {
        // Documents closed since the last Add are released here, not when their window closes.
        // Numbering runs from 1 through made_.
        app_.closed_.clear();
        auto doc = std::make_shared<PlotDocument>(++app_.made_);
        app_.documents_.push_back(doc);
        // A document that cannot be shown now, because the application is hidden or there is no
        // hook, is queued in unshown_ for Visible.
        if (app_.visible_ && plotHooks().showDocument)
            plotHooks().showDocument(doc);
        else
            app_.unshown_.push_back(doc);
        return *doc;
    }

private:
    PlotApplication& app_;
};

PlotApplication::PlotApplication() : collection_(std::make_unique<Collection>(*this)) {}
PlotApplication::~PlotApplication() = default;

void PlotApplication::WindowState(int state) {
    if (state < 1 || state > 3) raiseCallFailed(QStringLiteral("no window state %1").arg(state));
    windowState_ = state;
}

// Hiding only records the flag. Showing empties the queue first, and documents closed while they
// waited are skipped.
void PlotApplication::Visible(bool on) {
    visible_ = on;
    if (!on || !plotHooks().showDocument) return;
    // Documents made while hidden appear now.
    auto waiting = std::move(unshown_);
    unshown_.clear();
    for (auto& doc : waiting)
        if (std::find(documents_.begin(), documents_.end(), doc) != documents_.end())
            plotHooks().showDocument(doc);
}

DocumentCollection& PlotApplication::Documents() {
    return *collection_;
}

void PlotApplication::GridData(const GridDataArgs& args) {
    // The global grid call runs under guarded, so its faults come back as call failures.
    guarded([&] { ::GridData(args); });
}

std::vector<std::shared_ptr<PlotDocument>> PlotApplication::documents() const {
    // A copy of the shared pointers, so the caller keeps the documents alive even if they are
    // closed meanwhile.
    return documents_;
}

// A pointer that is not open is ignored. The document moves to closed_ and stays alive until the
// next Add.
void PlotApplication::closeDocument(const PlotDocument* doc) {
    auto it =
        std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == doc; });
    if (it == documents_.end()) return;
    closed_.push_back(*it);
    documents_.erase(it);
}

// Clears all three lists and restores the hidden state, window state 1 and numbering from 1.
void PlotApplication::reset() {
    documents_.clear();
    closed_.clear();
    unshown_.clear();
    windowState_ = 1;
    visible_ = false;
    made_ = 0;
}

// A function-local static, built on the first call and shared by every later one.
PlotApplication& engine() {
    static PlotApplication app;
    return app;
}

} // namespace contour
