// SPDX-License-Identifier: GPL-3.0-or-later
// The group pairs of a DXF file to entity records.
#include "platform/drawing/dxfrecords.h"

#include "platform/drawing/drawcodecs.h"
#include "platform/drawing/dxfmap.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#pragma GCC diagnostic pop

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <tuple>

namespace draw::dxf {

namespace {

// ---- numbers ------------------------------------------------------------------------------------------

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

std::optional<long long> parseInt(std::string_view v) {
    v = trimmed(v);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    long long n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
    return n;
}

std::optional<double> parseReal(std::string_view v) {
    v = trimmed(v);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size()) {
        // Files written under a comma locale.
        std::string s(v);
        std::replace(s.begin(), s.end(), ',', '.');
        auto [end2, ec2] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec2 != std::errc() || end2 != s.data() + s.size()) return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

bool isRealCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
}
bool isIntCode(int c) {
    return (c >= 60 && c <= 99) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 420 && c <= 429) ||
           (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071);
}

// ---- coordinate systems ----------------------------------------------------------------------------

// A placing of three-dimensional points, seen from above: what an entity's own coordinate system and
// the inserts of the blocks it lies in make of its points.
struct Xf {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    QPointF at(double x, double y, double z) const {
        return {m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3], m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3]};
    }
    QPointF at(const QPointF& p, double z = 0) const { return at(p.x(), p.y(), z); }
    QPointF vec(double x, double y, double z) const {
        return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z};
    }
    // This one after the other.
    Xf operator*(const Xf& o) const {
        Xf r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + (j == 3 ? m[i][3] : 0);
        return r;
    }
    static Xf columns(const double (&x)[3], const double (&y)[3], const double (&z)[3], const double (&t)[3]) {
        Xf r;
        for (int i = 0; i < 3; ++i)
            r.m[i][0] = x[i], r.m[i][1] = y[i], r.m[i][2] = z[i], r.m[i][3] = t[i];
        return r;
    }
};

void unit(double (&v)[3]) {
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0) v[0] /= l, v[1] /= l, v[2] /= l;
}
void cross(const double (&a)[3], const double (&b)[3], double (&out)[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The coordinate system of an entity of the extrusion, at its elevation: the format's arbitrary
// axis rule.
Xf ocs(double nx, double ny, double nz, double elevation) {
    double n[3] = {nx, ny, nz};
    if (!(std::isfinite(nx) && std::isfinite(ny) && std::isfinite(nz)) || (nx == 0 && ny == 0 && nz == 0))
        n[0] = n[1] = 0, n[2] = 1;
    unit(n);
    if (n[0] == 0 && n[1] == 0 && n[2] == 1 && elevation == 0) return {};
    const double wy[3] = {0, 1, 0}, wz[3] = {0, 0, 1};
    double ax[3], ay[3];
    cross(std::abs(n[0]) < 1.0 / 64 && std::abs(n[1]) < 1.0 / 64 ? wy : wz, n, ax);
    unit(ax);
    cross(n, ax, ay);
    unit(ay);
    const double t[3] = {n[0] * elevation, n[1] * elevation, n[2] * elevation};
    return Xf::columns(ax, ay, n, t);
}

// A hatch edge's points, after those of the edges before it.
void appendEdge(QVector<QPointF>& loop, const DL_HatchEdgeData& d) {
    switch (d.type) {
    case 0: { // a closed polyline: x, y and the bulge of each vertex
        QVector<QPointF> pts;
        QVector<double> bulges;
        for (const auto& v : d.vertices)
            if (v.size() >= 2) pts << QPointF(v[0], v[1]), bulges << (v.size() > 2 ? v[2] : 0.0);
        if (pts.isEmpty()) break;
        loop << pts[0];
        for (qsizetype i = 0; i < pts.size(); ++i)
            appendBulge(loop, pts[i], pts[(i + 1) % pts.size()], bulges[i]);
        break;
    }
    case 1:
        if (loop.isEmpty()) loop << QPointF(d.x1, d.y1);
        loop << QPointF(d.x2, d.y2);
        break;
    case 2:
    case 3: {
        // Clockwise edges give their angles as counter-clockwise ones would be.
        const double a1 = d.ccw ? d.angle1 : -d.angle1, a2 = d.ccw ? d.angle2 : -d.angle2;
        const QPointF axis = d.type == 2 ? QPointF(d.radius, 0) : QPointF(d.mx, d.my);
        appendArc(loop, QPointF(d.cx, d.cy), axis, d.type == 2 ? 1 : d.ratio, a1, a2, d.ccw);
        break;
    }
    case 4: {
        QVector<QPointF> control, fit;
        for (const auto& p : d.controlPoints)
            if (p.size() >= 2) control << QPointF(p[0], p[1]);
        for (const auto& p : d.fitPoints)
            if (p.size() >= 2) fit << QPointF(p[0], p[1]);
        QVector<double> weights(d.weights.begin(), d.weights.end()), knots(d.knots.begin(), d.knots.end());
        const QVector<QPointF> pts = splinePoints(int(d.degree), control, weights, knots, fit);
        loop << (!loop.isEmpty() && !pts.isEmpty() && near(loop.last(), pts.first(), 1e-9) ? pts.mid(1) : pts);
        break;
    }
    }
}

QString handleKey(const std::string& h) {
    QString s = QString::fromStdString(h).trimmed().toUpper();
    while (s.size() > 1 && s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

// Values that most entities give in one pair: a view into the file, joined in a copy kept with the
// records only when they come in more.
class Joined {
public:
    void append(std::string_view v, std::deque<std::string>& copies) {
        if (!joined_ && view_.empty()) {
            view_ = v;
            return;
        }
        if (!joined_) joined_ = &copies.emplace_back(view_);
        *joined_ += v;
    }
    std::string_view get() const { return joined_ ? std::string_view(*joined_) : view_; }

private:
    std::string_view view_;
    std::string* joined_ = nullptr;
};

// What the feeder takes of an entity itself.
struct Taken {
    int block = -1; // the block it belongs to
    int vflags = 0; // a vertex's flags and, of a polyface's face, its vertex numbers
    int face[4] = {0, 0, 0, 0};
    bool hasData = false;
    Joined data;
    bool invisible = false;
    Joined text;
    std::string_view raw;
};

Attributes attributesOf(const DL_Attributes& a) {
    return {a.getLayer(), a.getColor(), a.getColor24(), a.getWidth(), a.getLinetype(), a.isInPaperSpace()};
}

// dxflib's entities, and this program's kinds built from their pairs, as records.
class Collector : public DL_CreationAdapter {
public:
    void setVariableVector(const std::string& key, double v1, double v2, double, int) override {
        if (key == "$LIMMIN") out.limMin = QPointF(v1, v2);
        if (key == "$LIMMAX") out.limMax = QPointF(v1, v2);
        if (key == "$EXTMIN") out.extMin = QPointF(v1, v2);
        if (key == "$EXTMAX") out.extMax = QPointF(v1, v2);
    }
    void setVariableInt(const std::string& key, int value, int) override {
        if (key == "$INSUNITS") out.insUnits = value;
    }
    void setVariableString(const std::string& key, const std::string& value, int) override {
        if (key == "$ACADVER") out.acadVersion = QString::fromStdString(value).trimmed().toUpper();
    }

    void addLayer(const DL_LayerData& d) override {
        const DL_Attributes a = getAttributes();
        LayerInfo l;
        l.color = a.getColor24() >= 0 ? fromRgb24(a.getColor24()) : indexColor(a.getColor());
        l.linetype = QString::fromStdString(a.getLinetype());
        l.weight = a.getWidth();
        l.frozen = d.flags & 1;
        l.hidden = a.getColor() < 0 || l.frozen;
        out.layers.insert(out.decode(d.name).toUpper(), l);
    }

    void addPolyline(const DL_PolylineData& d) override {
        Entity& e = begin(Entity::PolyE, true);
        e.closed = d.flags & 1;
        e.polyFlags = d.flags;
        e.meshM = int(d.m);
        e.meshN = int(d.n);
        e.elev = d.elevation;
        if (d.flags & (8 | 16 | 64)) e.nx = e.ny = 0, e.nz = 1; // 3D polylines and meshes: world coordinates
        open_ = int(raw.size()) - 1;
    }
    void addVertex(const DL_VertexData& d) override {
        if (open_ < 0 || raw[size_t(open_)].type != Entity::PolyE) return;
        Entity& e = raw[size_t(open_)];
        const Taken* t = record_ >= 0 && size_t(record_) < taken.size() ? &taken[size_t(record_)] : nullptr;
        if (t && (e.polyFlags & 64) && (t->vflags & 128) && !(t->vflags & 64)) {
            e.faces << t->face[0] << t->face[1] << t->face[2] << t->face[3];
            return;
        }
        if (t && (t->vflags & 16)) return; // a control point of a smoothed polyline, not on it
        e.pts << QPointF(d.x, d.y);
        e.bulges << d.bulge;
    }
    void addCircle(const DL_CircleData& d) override {
        Entity& e = begin(Entity::CircleE, true);
        e.c = QPointF(d.cx, d.cy);
        e.r = d.radius;
        e.elev = d.cz;
    }
    void addArc(const DL_ArcData& d) override {
        Entity& e = begin(Entity::ArcE, true);
        e.c = QPointF(d.cx, d.cy);
        e.r = d.radius;
        e.a1 = qDegreesToRadians(d.angle1);
        e.a2 = qDegreesToRadians(d.angle2);
        e.elev = d.cz;
    }
    void addSolid(const DL_SolidData& d) override { corners(d); }
    void addTrace(const DL_TraceData& d) override { corners(d); }
    void addHatch(const DL_HatchData& d) override {
        Entity& e = begin(Entity::HatchE, true);
        e.solid = d.solid;
        open_ = int(raw.size()) - 1;
    }
    void addHatchLoop(const DL_HatchLoopData&) override {
        if (open_ >= 0 && raw[size_t(open_)].type == Entity::HatchE) edges_.emplace_back();
    }
    void addHatchEdge(const DL_HatchEdgeData& d) override {
        if (open_ >= 0 && raw[size_t(open_)].type == Entity::HatchE && !edges_.empty())
            edges_.back().push_back(d);
    }
    void linkImage(const DL_ImageDefData& d) override {
        out.imageFiles.insert(handleKey(d.ref), out.decode(d.file));
    }
    void endEntity() override { close(); }
    void addComment(const std::string& comment) override {
        if (comment.rfind("QMAR-", 0) == 0) record_ = std::atoi(comment.c_str() + 5);
    }
    void endSequence() override { close(); }

    // The entity open ends: a hatch gets the outlines of its edges, a mesh or polyface its edges.
    void close() {
        if (open_ >= 0 && raw[size_t(open_)].type == Entity::HatchE) {
            QVector<QVector<QPointF>>& loops = raw[size_t(open_)].loops;
            for (const auto& edges : edges_) {
                QVector<QPointF> loop;
                for (const DL_HatchEdgeData& d : edges)
                    appendEdge(loop, d);
                if (loop.size() > 1 && near(loop.first(), loop.last(), 1e-9)) loop.removeLast();
                if (!loop.isEmpty()) loops << loop;
            }
        }
        const int open = open_;
        edges_.clear();
        open_ = -1;
        if (open >= 0 && raw[size_t(open)].type == Entity::PolyE && (raw[size_t(open)].polyFlags & (16 | 64)))
            meshEdges(size_t(open));
    }

    // A new entity, with what the reading pass took of it as its record.
    Entity& add(Entity::Type type, const Attributes& attrib, int record) {
        close();
        Entity& e = raw.emplace_back();
        e.type = type;
        e.attrib = attrib;
        if (record >= 0 && size_t(record) < taken.size()) {
            Taken& r = taken[size_t(record)];
            e.block = r.block;
            e.invisible = r.invisible;
            e.hasData = r.hasData;
            const std::string_view data = r.data.get();
            e.data = QByteArrayView(data.data(), qsizetype(data.size()));
            if (type == Entity::TextE || type == Entity::MTextE) e.text = out.decode(r.text.get());
            e.raw = r.raw;
        }
        return e;
    }

    // The edges of a face that show (a closed outline when all do), as seen from above.
    void face(const Entity& like, const QVector<QPointF>& corners, int hidden) {
        QVector<QPointF> pts = corners;
        if (pts.size() == 4 && near(pts[2], pts[3], 0)) { // a triangle: its third edge is the fourth
            pts.removeLast();
            hidden = (hidden & 3) | (hidden >> 1 & 4);
        }
        if (pts.size() < 2) return;
        const int all = (1 << pts.size()) - 1;
        if (!(hidden & all) && pts.size() > 2) {
            Entity& e = copyOf(like, Entity::PolyE);
            e.pts = pts;
            e.closed = true;
            return;
        }
        for (qsizetype i = 0; i < pts.size(); ++i)
            if (!(hidden & (1 << i)) && pts[i] != pts[(i + 1) % pts.size()])
                copyOf(like, Entity::LineE).pts = {pts[i], pts[(i + 1) % pts.size()]};
    }

    Records out;
    Store<Entity> raw;     // as the file gives them, blocks' entities among them
    Store<Taken> taken;    // by the number the reading pass gives each entity
    int currentBlock = -1; // the block whose entities are read now
    struct Block {
        QPointF base;
        double baseZ = 0;
        std::vector<size_t> members;
    };
    std::vector<Block> blocks;
    QHash<QString, int> blockNamed; // by name in capitals

private:
    Entity& begin(Entity::Type type, bool ownCoordinates) {
        Entity& e = add(type, attributesOf(getAttributes()), record_);
        if (ownCoordinates) {
            const double* n = getExtrusion()->getDirection();
            e.nx = n[0], e.ny = n[1], e.nz = n[2];
        }
        return e;
    }

    template <typename D> void corners(const D& d) {
        Entity& e = begin(Entity::SolidE, true);
        e.pts = {QPointF(d.x[0], d.y[0]), QPointF(d.x[1], d.y[1]), QPointF(d.x[3], d.y[3]),
                 QPointF(d.x[2], d.y[2])};
        e.elev = d.z[0];
    }

    // An entity of the same record drawn for another: for the pieces of a mesh or a face.
    Entity& copyOf(const Entity& like, Entity::Type type) {
        Entity& e = raw.emplace_back();
        e.type = type;
        e.attrib = like.attrib;
        e.block = like.block;
        e.invisible = like.invisible;
        return e;
    }

    // A polygon mesh as its rows and columns, a polyface as its faces' edges that show.
    void meshEdges(size_t at) {
        const Entity mesh = std::move(raw[size_t(at)]);
        raw[at].type = Entity::PolyE; // what it leaves is empty
        raw[at].attrib = mesh.attrib;
        const QVector<QPointF>& v = mesh.pts;
        if (mesh.polyFlags & 64) {
            for (qsizetype f = 0; f + 3 < mesh.faces.size(); f += 4) {
                QVector<QPointF> corners;
                int hidden = 0;
                for (int k = 0; k < 4; ++k) {
                    const int n = mesh.faces[f + k];
                    if (n == 0 || std::abs(n) > v.size()) break;
                    if (n < 0) hidden |= 1 << k;
                    corners << v[std::abs(n) - 1];
                }
                face(mesh, corners, hidden);
            }
            return;
        }
        const int m = mesh.meshM, n = mesh.meshN;
        if (m < 1 || n < 1 || qsizetype(m) * n > v.size()) return;
        for (int i = 0; i < m; ++i) {
            Entity& e = copyOf(mesh, Entity::PolyE);
            e.pts = v.mid(qsizetype(i) * n, n);
            e.closed = mesh.polyFlags & 32;
        }
        for (int j = 0; j < n; ++j) {
            Entity& e = copyOf(mesh, Entity::PolyE);
            for (int i = 0; i < m; ++i)
                e.pts << v[qsizetype(i) * n + j];
            e.closed = mesh.polyFlags & 1;
        }
    }

    int open_ = -1;
    int record_ = -1;
    std::vector<std::vector<DL_HatchEdgeData>> edges_; // of each loop of the hatch open
};

// A group pair as read: the value is a view into the file's bytes.
struct Pair {
    int code;
    std::string_view value;
};

// dxflib over pairs gathered as "code\nvalue\n" text, read when a flush asks for them.
class DxflibFeed {
public:
    explicit DxflibFeed(Collector& c) : c_(c) {
        std::istringstream none;
        dxf_.in(none, &c); // sets dxflib's reading state up
    }
    void operator()(int code, std::string_view value) {
        char digits[12];
        pending_.append(digits, std::to_chars(digits, digits + sizeof digits, code).ptr);
        pending_ += '\n';
        pending_ += value;
        pending_ += '\n';
    }
    // dxflib completes what it holds, so that an entity built after this one follows it.
    void flush() {
        if (pending_.empty()) return;
        pending_ += "0\nENDSEC\n";
        std::istringstream in(pending_);
        while (dxf_.readDxfGroups(in, &c_)) {
        }
        pending_.clear();
    }

private:
    Collector& c_;
    DL_Dxf dxf_;
    std::string pending_;
};

// The lines of a file's bytes, each without its end (CR LF, LF or CR).
struct Lines {
    const char* p;
    const char* end;
    int line = 0;

    bool next(std::string_view& text) {
        if (p >= end) return false;
        const char* s = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        text = std::string_view(s, size_t(p - s));
        if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
        ++line;
        return true;
    }
};

// Handles, class markers, owners, thicknesses and line type scales are not used here.
bool unused(int code, bool entities) {
    return (code == 5 && entities) || code == 100 || code == 102 || code == 330 || code == 360 || code == 48 ||
           code == 39;
}

// The entities this program writes (and the same kinds from other programs), and the kinds dxflib
// does not read, built straight from their pairs: the file is read once, and most of a page is these.
class OwnKinds {
public:
    static bool handles(std::string_view type) {
        return type == "LINE" || type == "LWPOLYLINE" || type == "ELLIPSE" || type == "TEXT" || type == "IMAGE" ||
               type == "MTEXT" || type == "ATTRIB" || type == "INSERT" || type == "DIMENSION" || type == "POINT" ||
               type == "SPLINE" || type == "3DFACE" || type == "BLOCK" || type == "ENDBLK";
    }

    OwnKinds(const std::vector<Pair>& pairs, Collector& c) : pairs_(pairs), c_(c) {}

    void build(std::string_view type, int record) {
        if (type == "BLOCK") {
            const QString name = c_.out.decode(text(2)).trimmed().toUpper();
            c_.currentBlock = int(c_.blocks.size());
            c_.blocks.push_back({QPointF(real(10, 0), real(20, 0)), real(30, 0), {}});
            if (!c_.blockNamed.contains(name)) c_.blockNamed.insert(name, c_.currentBlock);
            return;
        }
        if (type == "ENDBLK") {
            c_.currentBlock = -1;
            return;
        }
        const Attributes attrib = attributes();
        if (type == "LINE") {
            Entity& e = c_.add(Entity::LineE, attrib, record);
            e.pts = {QPointF(real(10, 0), real(20, 0)), QPointF(real(11, 0), real(21, 0))};
            e.elev = real(30, 0);
        } else if (type == "LWPOLYLINE") {
            Entity& e = add(Entity::PolyE, attrib, record);
            const int flags = integer(70, 0);
            e.closed = flags & 1;
            e.elev = real(38, 0);
            vertices(e);
        } else if (type == "ELLIPSE") {
            Entity& e = add(Entity::EllipseE, attrib, record);
            e.c = QPointF(real(10, 0), real(20, 0));
            e.elev = real(30, 0);
            e.axis = QPointF(real(11, 0), real(21, 0));
            e.z = real(31, 0);
            e.ratio = real(40, 1);
            e.a1 = real(41, 0);
            e.a2 = real(42, 2 * M_PI);
        } else if (type == "TEXT" || type == "ATTRIB") {
            if (type == "ATTRIB" && (integer(70, 0) & 1)) return; // a hidden attribute
            Entity& e = add(Entity::TextE, attrib, record);
            e.ip = QPointF(real(10, 0), real(20, 0));
            e.elev = real(30, 0);
            e.ap = QPointF(real(11, DL_NANDOUBLE), real(21, DL_NANDOUBLE));
            e.height = real(40, 2.5);
            e.rotation = qRadiansToDegrees((real(50, 0) * 2 * M_PI) / 360.0);
            e.hjust = integer(72, 0);
            e.vjust = integer(type == "TEXT" ? 73 : 74, 0);
            if (type == "ATTRIB") e.insert = -1; // of the insert before it
        } else if (type == "MTEXT") {
            // Its point and direction are the world's; an angle without a direction is in its own plane.
            Entity& e = c_.add(Entity::MTextE, attrib, record);
            e.ip = QPointF(real(10, 0), real(20, 0));
            e.elev = real(30, 0);
            e.height = real(40, 2.5);
            e.attach = integer(71, 1);
            e.spacing = real(44, 1) > 0 ? real(44, 1) : 1;
            const double dx = real(11, 0), dy = real(21, 0);
            if (dx != 0 || dy != 0) {
                e.rotation = qRadiansToDegrees(std::atan2(dy, dx));
            } else {
                const auto [cs, sn] = cosSinDegrees(real(50, 0));
                const Xf own = ocs(real(210, 0), real(220, 0), real(230, 1), 0);
                const QPointF d = own.vec(cs, sn, 0);
                e.rotation = qRadiansToDegrees(std::atan2(d.y(), d.x()));
            }
        } else if (type == "IMAGE") {
            Entity& e = c_.add(Entity::ImageE, attrib, record);
            e.ip = QPointF(real(10, 0), real(20, 0));
            e.u = QPointF(real(11, 1), real(21, 0));
            e.v = QPointF(real(12, 0), real(22, 1));
            e.pw = integer(13, 1);
            e.ph = integer(23, 1);
            e.ref = handleKey(std::string(text(340)));
        } else if (type == "INSERT" || type == "DIMENSION") {
            // A dimension is drawn by its block, in the world's coordinates.
            if (!has(2)) return;
            Entity& e = c_.add(Entity::InsertE, attrib, record);
            e.ref = c_.out.decode(text(2)).trimmed().toUpper();
            e.u = QPointF(1, 1), e.z = 1;
            if (type == "DIMENSION") return;
            e.nx = real(210, 0), e.ny = real(220, 0), e.nz = real(230, 1);
            e.ip = QPointF(real(10, 0), real(20, 0));
            e.elev = real(30, 0);
            e.u = QPointF(real(41, 1), real(42, 1));
            e.z = real(43, 1);
            e.rotation = real(50, 0);
            e.pw = std::max(1, integer(70, 1));
            e.ph = std::max(1, integer(71, 1));
            e.v = QPointF(real(44, 0), real(45, 0));
        } else if (type == "POINT") {
            Entity& e = c_.add(Entity::PointE, attrib, record);
            e.pts = {QPointF(real(10, 0), real(20, 0))};
            e.elev = real(30, 0);
        } else if (type == "SPLINE") {
            QVector<QPointF> control, fit;
            QVector<double> knots, weights;
            for (const Pair& p : pairs_) {
                if (p.code == 10) control << QPointF(number(p.value), 0);
                if (p.code == 20 && !control.isEmpty()) control.last().setY(number(p.value));
                if (p.code == 11) fit << QPointF(number(p.value), 0);
                if (p.code == 21 && !fit.isEmpty()) fit.last().setY(number(p.value));
                if (p.code == 40) knots << number(p.value);
                if (p.code == 41) weights << number(p.value);
            }
            Entity& e = c_.add(Entity::PolyE, attrib, record);
            e.pts = splinePoints(integer(71, 3), control, weights, knots, fit);
            e.closed = (integer(70, 0) & 1) && control.isEmpty() && fit.size() > 2;
        } else if (type == "3DFACE") {
            Entity like;
            like.attrib = attrib;
            if (record >= 0 && size_t(record) < c_.taken.size()) {
                like.block = c_.taken[size_t(record)].block;
                like.invisible = c_.taken[size_t(record)].invisible;
            }
            QVector<QPointF> corners;
            for (int k = 0; k < 4; ++k)
                corners << QPointF(real(10 + k, 0), real(20 + k, 0));
            c_.close();
            c_.face(like, corners, integer(70, 0));
        }
    }

    // This program's fill without its boundary: the boundary stays as pairs for when it is needed.
    void buildFill(int record) {
        Entity& e = add(Entity::HatchE, attributes(), record);
        e.solid = integer(70, 0) != 0;
    }

private:
    // An entity in its own coordinate system.
    Entity& add(Entity::Type type, const Attributes& attrib, int record) {
        Entity& e = c_.add(type, attrib, record);
        e.nx = real(210, 0), e.ny = real(220, 0), e.nz = real(230, 1);
        return e;
    }

    Attributes attributes() const {
        Attributes a{std::string(has(8) ? text(8) : "0"), integer(62, 256), integer(420, -1),
                     integer(370, -1)};
        if (!text(6).empty()) a.linetype = text(6);
        a.paperSpace = integer(67, 0) != 0;
        return a;
    }

    // A light polyline's vertices: as many as its count says, each begun by its x.
    void vertices(Entity& e) const {
        int count = 0, at = -1;
        QVector<double> v; // x, y, bulge of each
        for (const Pair& p : pairs_) {
            if (p.code == 90) {
                count = std::max(0, int(parseInt(p.value).value_or(0)));
                v.fill(0, 3 * qsizetype(count));
                at = -1;
            } else if (p.code == 10 || p.code == 20 || p.code == 42) {
                if (p.code == 10 && at < count - 1) ++at;
                if (at >= 0 && at < count) v[3 * at + (p.code == 10 ? 0 : p.code == 20 ? 1 : 2)] = number(p.value);
            }
        }
        const int n = std::min(count, at + 1);
        e.pts.reserve(std::max(0, n));
        e.bulges.reserve(std::max(0, n));
        for (int i = 0; i < n; ++i) {
            e.pts << QPointF(v[3 * i], v[3 * i + 1]);
            e.bulges << v[3 * i + 2];
        }
    }

    const Pair* last(int code) const {
        for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }
    bool has(int code) const { return last(code) != nullptr; }
    std::string_view text(int code) const {
        const Pair* p = last(code);
        return p ? p->value : std::string_view();
    }
    static double number(std::string_view v) { return parseReal(v).value_or(0); }
    double real(int code, double otherwise) const {
        const Pair* p = last(code);
        return p ? number(p->value) : otherwise;
    }
    // A whole number as dxflib takes it: the leading digits, whatever follows.
    int integer(int code, int otherwise) const {
        const Pair* p = last(code);
        if (!p) return otherwise;
        std::string_view v = trimmed(p->value);
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        long long n = 0;
        std::from_chars(v.data(), v.data() + v.size(), n);
        return int(n);
    }

    const std::vector<Pair>& pairs_;
    Collector& c_;
};

// Reads the group pairs once. The kinds above are built here; dxflib is handed the pairs of the
// other parts read: header variables, layers, other entities and image definitions. The file's
// structure and numbers are checked on the way. What dxflib does not hand on is taken here for
// each entity: this program's extended data, the visibility and the texts as they are; a comment
// after each entity names its record, so that the record is known when dxflib completes the entity.
class Feeder {
public:
    Feeder(const QString& path, Collector& collector) : path_(path), c_(collector), feed_(collector) {}

    void run(QByteArrayView bytes) {
        if (bytes.startsWith("AutoCAD Binary DXF")) damagedFile(path_, QStringLiteral("a binary DXF file"));
        Lines lines{bytes.data(), bytes.data() + bytes.size()};
        const int& line = lines.line;
        std::string_view codeLine, value;
        bool sawEof = false;
        for (pairStart_ = lines.p; lines.next(codeLine); pairStart_ = lines.p) {
            const auto code = parseInt(codeLine);
            if (!code || *code < 0 || *code > 1071)
                damagedFile(path_, QStringLiteral("no group code on line %1").arg(line));
            if (!lines.next(value)) damagedFile(path_, QStringLiteral("the file ends in a group"));
            if (pair(int(*code), value, lines.end - lines.p, line)) {
                sawEof = true;
                break;
            }
        }
        if (!sawEof) damagedFile(path_, QStringLiteral("the file ends before its end mark"));
        feed_.flush();
    }

private:
    enum class Section { None, Header, Tables, Blocks, Entities, Objects, Other };
    bool drawn() const { return section_ == Section::Entities || section_ == Section::Blocks; }

    // True at the end mark.
    bool pair(int code, std::string_view value, qsizetype bytesLeft, int line) {
        if (awaitingName_) {
            if (code != 2)
                damagedFile(path_, QStringLiteral("a section without a name on line %1").arg(line));
            const std::string_view name = trimmed(value);
            section_ = name == "HEADER"     ? Section::Header
                       : name == "TABLES"   ? Section::Tables
                       : name == "BLOCKS"   ? Section::Blocks
                       : name == "ENTITIES" ? Section::Entities
                       : name == "OBJECTS"  ? Section::Objects
                                            : Section::Other;
            awaitingName_ = false;
            return false;
        }
        if (code == 0) {
            const std::string_view name = trimmed(value);
            if (name == "SECTION") {
                if (section_ != Section::None)
                    damagedFile(path_, QStringLiteral("a section inside a section on line %1").arg(line));
                awaitingName_ = true;
                return false;
            }
            if (name == "ENDSEC") {
                if (section_ == Section::None)
                    damagedFile(path_,
                                QStringLiteral("a section end outside a section on line %1").arg(line));
                start(false, {});
                section_ = Section::None;
                return false;
            }
            if (name == "EOF") {
                if (section_ != Section::None)
                    damagedFile(path_, QStringLiteral("the end mark inside a section"));
                start(false, {});
                put(0, "EOF");
                return true;
            }
            if (section_ == Section::None)
                damagedFile(path_, QStringLiteral("data outside a section on line %1").arg(line));
            start(wanted(name), name);
            return false;
        }
        if (section_ == Section::Header && code == 9) {
            start(true, value);
            return false;
        }
        if (!fed_) return false;
        if (isRealCode(code) && !parseReal(value))
            damagedFile(path_, QStringLiteral("no number on line %1").arg(line));
        if (isIntCode(code)) {
            const auto n = parseInt(value);
            if (!n) damagedFile(path_, QStringLiteral("no whole number on line %1").arg(line));
            // dxflib makes room for the vertices a light polyline announces.
            if (code == 90 && type_ == "LWPOLYLINE" && (*n < 0 || *n > bytesLeft / 4))
                damagedFile(path_, QStringLiteral("a polyline of %1 vertices on line %2").arg(*n).arg(line));
            if (code == 60 && record_ >= 0) c_.taken[size_t(record_)].invisible = *n != 0;
            if (record_ >= 0 && type_ == "VERTEX" && code >= 70 && code <= 74) {
                Taken& t = c_.taken[size_t(record_)];
                (code == 70 ? t.vflags : t.face[code - 71]) = int(*n);
                // dxflib passes a polyface's faces over: as vertices they reach the polyline, which
                // takes them by the flags kept here.
                if (code == 70 && (*n & 128) && !(*n & 64)) value = "192";
            }
        }
        if (code >= 1000) {
            if (code == 1001) ours_ = trimmed(value) == AppName;
            if (ours_ && record_ >= 0) {
                Taken& r = c_.taken[size_t(record_)];
                r.hasData = true;
                if (code == 1000) r.data.append(value, c_.out.joined);
            }
            return false;
        }
        if (record_ >= 0 &&
            ((code == 1 && (type_ == "TEXT" || type_ == "MTEXT" || type_ == "ATTRIB")) || (code == 3 && type_ == "MTEXT")))
            c_.taken[size_t(record_)].text.append(value, c_.out.joined);
        if (unused(code, drawn())) return false;
        // dxflib reads lines of up to 1024 bytes; a longer value is of no use here.
        put(code, value.substr(0, 1000));
        return false;
    }

    bool wanted(std::string_view name) const {
        switch (section_) {
        case Section::Tables:
            return name == "LAYER";
        case Section::Blocks:
            if (name == "BLOCK" || name == "ENDBLK") return true;
            [[fallthrough]];
        case Section::Entities:
            return name == "LINE" || name == "LWPOLYLINE" || name == "POLYLINE" || name == "VERTEX" ||
                   name == "SEQEND" || name == "CIRCLE" || name == "ARC" || name == "ELLIPSE" ||
                   name == "TEXT" || name == "MTEXT" || name == "SOLID" || name == "TRACE" || name == "HATCH" ||
                   name == "IMAGE" || name == "INSERT" || name == "ATTRIB" || name == "DIMENSION" ||
                   name == "POINT" || name == "SPLINE" || name == "3DFACE";
        case Section::Objects:
            return name == "IMAGEDEF";
        default:
            return false;
        }
    }

    // A new entity, setting or table entry begins: the one before is built, or closed in dxflib's
    // pairs with the comment that names its record.
    void start(bool fed, std::string_view name) {
        if (record_ >= 0) {
            if (type_ == "HATCH") {
                endHatch();
            } else if (own_.empty()) {
                feed_(999, "QMAR-" + std::to_string(record_));
            } else {
                feed_.flush();
                OwnKinds(own_, c_).build(type_, record_);
            }
            own_.clear();
            record_ = -1;
        }
        ours_ = false;
        fed_ = fed;
        type_ = std::string(name);
        if (!fed) return;
        if (section_ == Section::Header) {
            put(9, name);
            return;
        }
        if (drawn()) {
            record_ = int(c_.taken.size());
            c_.taken.emplace_back().block = c_.currentBlock;
            if (OwnKinds::handles(name) || name == "HATCH") own_.push_back({0, name});
            entityStart_ = pairStart_;
            if (!own_.empty()) return;
        }
        put(0, name);
    }

    void put(int code, std::string_view value) {
        if (own_.empty()) {
            feed_(code, value);
            return;
        }
        if (type_ == "HATCH" && code == 91 && hatchHead_ < 0) hatchHead_ = qsizetype(own_.size());
        own_.push_back({code, value});
    }

    // This program's fill is built without its boundary, which only a fill whose shape is gone
    // needs: most of a page's pairs are boundaries. Any other fill goes to dxflib.
    void endHatch() {
        Taken& r = c_.taken[size_t(record_)];
        if (r.hasData && r.data.get().find("r=fill") != std::string_view::npos && hatchHead_ >= 0) {
            r.raw = std::string_view(entityStart_, size_t(pairStart_ - entityStart_));
            own_.resize(size_t(hatchHead_));
            feed_.flush();
            OwnKinds(own_, c_).buildFill(record_);
        } else {
            for (const Pair& pair : own_)
                feed_(pair.code, pair.value);
            feed_(999, "QMAR-" + std::to_string(record_));
        }
        hatchHead_ = -1;
    }

    QString path_;
    Collector& c_;
    DxflibFeed feed_;
    Section section_ = Section::None;
    bool awaitingName_ = false;
    bool fed_ = false;
    std::string type_;
    bool ours_ = false;
    int record_ = -1;
    std::vector<Pair> own_; // the pairs of an entity built here, from its type on
    const char* pairStart_ = nullptr;   // where the pair read last begins in the file
    const char* entityStart_ = nullptr; // where the entity read now begins
    qsizetype hatchHead_ = -1;
};

// The entities of the file as drawn: inserts by the entities of their blocks, nested to any depth,
// everything in the world's plane seen from above. Blocks that contain themselves, and inserts that
// would draw more than a drawing holds, are refused before anything is expanded.
class Expansion {
public:
    Expansion(const QString& path, Collector& c, qsizetype fileBytes)
        : path_(path), c_(c), budget_(16e6 + 8.0 * double(fileBytes)) {}

    void run() {
        for (size_t i = 0; i < c_.raw.size(); ++i)
            if (const int b = c_.raw[i].block; b >= 0 && size_t(b) < c_.blocks.size())
                c_.blocks[size_t(b)].members.push_back(i);
        cost_.assign(c_.blocks.size(), -1);
        double total = 0;
        for (size_t i = 0; i < c_.raw.size(); ++i)
            if (c_.raw[i].block < 0 && c_.raw[i].type == Entity::InsertE) total += cost(c_.raw[i], 0);
        if (total > budget_) damagedFile(path_, QStringLiteral("blocks that expand beyond what a drawing holds"));
        const auto asIs = [](const Entity& e) {
            return e.type != Entity::InsertE && e.nx == 0 && e.ny == 0 && e.nz > 0 && !definition(e.attrib);
        };
        bool allAsIs = true;
        for (size_t i = 0; i < c_.raw.size() && allAsIs; ++i)
            allAsIs = c_.raw[i].block >= 0 || asIs(c_.raw[i]);
        if (allAsIs) { // most pages: the entities stay where they are, without the blocks'
            size_t kept = 0;
            for (size_t i = 0; i < c_.raw.size(); ++i)
                if (c_.raw[i].block < 0) {
                    if (kept != i) c_.raw[kept] = std::move(c_.raw[i]);
                    ++kept;
                }
            c_.raw.truncate(kept);
            c_.out.entities = std::move(c_.raw);
            return;
        }
        int inserts = 0;
        for (size_t i = 0; i < c_.raw.size(); ++i) {
            Entity& e = c_.raw[i];
            if (e.block >= 0) continue;
            if (e.insert < 0) e.insert = inserts; // an attribute goes with its insert
            if (e.type == Entity::InsertE)
                expand(e, Xf(), nullptr, ++inserts);
            else if (asIs(e))
                c_.out.entities.emplace_back() = std::move(e); // already in the world's plane
            else
                place(std::move(e), Xf(), nullptr, e.insert);
        }
    }

private:
    // What an entity draws, in points: an entity of the drawing weighs as much as 64 of its points.
    // Inserts may draw a fixed amount and some more for each byte of the file: a file of a few
    // kilobytes draws at most about 250,000 entities, some hundreds of megabytes.
    static constexpr double EntityWeight = 64;
    static constexpr int MaxDepth = 1000;

    int blockOf(const Entity& insert) const { return c_.blockNamed.value(insert.ref, -1); }

    double cost(const Entity& e, int depth) {
        if (e.type != Entity::InsertE) {
            double n = EntityWeight + double(e.pts.size());
            for (const auto& loop : e.loops)
                n += double(loop.size());
            return n;
        }
        const int b = blockOf(e);
        if (b < 0) return 1;
        double& known = cost_[size_t(b)];
        if (known == -2) damagedFile(path_, QStringLiteral("a block that contains itself: %1").arg(e.ref));
        if (depth > MaxDepth) damagedFile(path_, QStringLiteral("blocks nested more than %1 deep").arg(MaxDepth));
        if (known < 0) {
            known = -2;
            double sum = 0;
            for (size_t m : c_.blocks[size_t(b)].members)
                sum = std::min(sum + cost(c_.raw[m], depth + 1), 1e300);
            cost_[size_t(b)] = sum;
        }
        return EntityWeight + double(e.pw) * e.ph * cost_[size_t(b)];
    }

    // The layer of the points a dimension is defined by, which CAD programs never print.
    static bool definition(const Attributes& a) {
        return a.layer.size() == 9 && QByteArrayView(a.layer.data(), 9).compare("DEFPOINTS", Qt::CaseInsensitive) == 0;
    }

    bool frozen(const std::string& layer) const {
        return c_.out.layers.value(c_.out.decode(layer).toUpper()).frozen;
    }

    // What an entity of the block takes of its insert: the layer for layer 0, colour, line type and
    // weight where it gives them by block.
    static Attributes inherit(Attributes a, const Attributes* by) {
        if (!by) return a;
        if (a.layer == "0") a.layer = by->layer;
        if (a.color == 0) a.color = by->color, a.color24 = a.color24 >= 0 ? a.color24 : by->color24;
        if (QString::fromStdString(a.linetype).compare(QLatin1StringView("BYBLOCK"), Qt::CaseInsensitive) == 0)
            a.linetype = by->linetype;
        if (a.weight == -2) a.weight = by->weight;
        a.paperSpace = a.paperSpace || by->paperSpace;
        return a;
    }

    void expand(const Entity& insert, const Xf& parent, const Attributes* by, int group) {
        const int b = blockOf(insert);
        if (b < 0 || insert.invisible) return;
        const Attributes self = inherit(insert.attrib, by);
        // A layer that is off hides what the block draws on it (its layer-0 entities among them); a
        // frozen one the whole insert, as CAD programs show them.
        if (frozen(self.layer)) return;
        const Collector::Block& block = c_.blocks[size_t(b)];
        const Xf placed = parent * ocs(insert.nx, insert.ny, insert.nz, insert.elev);
        const auto [cs, sn] = cosSinDegrees(insert.rotation);
        const double sx = insert.u.x(), sy = insert.u.y(), sz = insert.z;
        for (int row = 0; row < insert.ph; ++row)
            for (int col = 0; col < insert.pw; ++col) {
                // Scaled from the base point, moved along the array, turned, put at the insertion point.
                const double x[3] = {sx * cs, sx * sn, 0}, y[3] = {-sy * sn, sy * cs, 0}, z[3] = {0, 0, sz};
                const double bx = -sx * block.base.x() + col * insert.v.x(), by_ = -sy * block.base.y() + row * insert.v.y();
                const double t[3] = {insert.ip.x() + bx * cs - by_ * sn, insert.ip.y() + bx * sn + by_ * cs, -sz * block.baseZ};
                const Xf xf = placed * Xf::columns(x, y, z, t);
                for (size_t m : block.members) {
                    const Entity& e = c_.raw[m];
                    if (e.type == Entity::InsertE)
                        expand(e, xf, &self, group);
                    else
                        place(Entity(e), xf, &self, group);
                }
            }
    }

    // An entity placed by its own coordinate system and the inserts it lies in.
    void place(Entity e, const Xf& parent, const Attributes* by, int group) {
        e.attrib = inherit(std::move(e.attrib), by);
        if (definition(e.attrib)) return;
        e.insert = group;
        const Xf m = e.type == Entity::EllipseE ? parent : parent * ocs(e.nx, e.ny, e.nz, e.elev);
        const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
        const double det = a * d - b * c, s1 = a * a + c * c, s2 = b * b + d * d;
        // A placing that keeps circles keeps bulges and arcs as they are; another traces them.
        const bool similar =
            std::abs(a * b + c * d) <= 1e-9 * (s1 + s2) && std::abs(s1 - s2) <= 1e-9 * (s1 + s2) && s1 > 0;
        if (e.type == Entity::PolyE && !similar && e.bulges.count(0.0) != e.bulges.size()) {
            QVector<QPointF> traced{e.pts.value(0)};
            const qsizetype n = e.pts.size();
            for (qsizetype i = 0; i + 1 < n || (e.closed && i < n && n > 1); ++i)
                appendBulge(traced, e.pts[i], e.pts[(i + 1) % n], e.bulges.value(i));
            if (e.closed && traced.size() > 1) traced.removeLast();
            e.pts = traced;
            e.bulges.fill(0, traced.size());
        }
        for (QPointF& p : e.pts)
            p = m.at(p);
        switch (e.type) {
        case Entity::PolyE:
            if (det < 0)
                for (double& bulge : e.bulges)
                    bulge = -bulge;
            break;
        case Entity::CircleE:
        case Entity::ArcE:
            conic(e, m.at(e.c), m.vec(e.r, 0, 0), m.vec(0, e.r, 0));
            break;
        case Entity::EllipseE: {
            // The minor axis lies a quarter turn from the major one about the extrusion.
            double n[3] = {e.nx, e.ny, e.nz}, u[3] = {e.axis.x(), e.axis.y(), e.z}, v[3];
            unit(n);
            cross(n, u, v);
            conic(e, m.at(e.c, e.elev), m.vec(u[0], u[1], u[2]),
                  m.vec(v[0] * e.ratio, v[1] * e.ratio, v[2] * e.ratio));
            break;
        }
        case Entity::HatchE:
            if (e.loops.isEmpty() && !e.raw.empty()) e.loops = fillLoops(e.raw);
            e.raw = {};
            for (auto& loop : e.loops)
                for (QPointF& p : loop)
                    p = m.at(p);
            break;
        case Entity::TextE:
        case Entity::MTextE: {
            e.ip = m.at(e.ip);
            e.ap = m.at(e.ap);
            const auto [cs, sn] = cosSinDegrees(e.rotation);
            const QPointF along = m.vec(cs, sn, 0), up = m.vec(-sn, cs, 0);
            const double length = std::hypot(along.x(), along.y());
            if (length > 0) {
                e.rotation = qRadiansToDegrees(std::atan2(along.y(), along.x()));
                e.height *= std::abs(along.x() * up.y() - along.y() * up.x()) / length;
            }
            break;
        }
        case Entity::ImageE:
            e.ip = m.at(e.ip);
            e.u = m.vec(e.u.x(), e.u.y(), 0);
            e.v = m.vec(e.v.x(), e.v.y(), 0);
            break;
        default:
            break;
        }
        e.nx = e.ny = 0, e.nz = 1, e.elev = 0, e.z = 0;
        if (e.type == Entity::PolyE && e.pts.isEmpty()) return;
        c_.out.entities.emplace_back() = std::move(e);
    }

    // A circle, arc or ellipse placed, given by its centre and the placed ends of its two half axes:
    // a circle, arc or ellipse again where they stay square to each other, else its points.
    static void conic(Entity& e, QPointF c, QPointF u, QPointF v) {
        const bool circle = e.type != Entity::EllipseE;
        double a1 = circle && e.type == Entity::CircleE ? 0 : e.a1, a2 = e.type == Entity::CircleE ? 2 * M_PI : e.a2;
        const bool whole = e.type == Entity::CircleE || std::abs(std::abs(a2 - a1) - 2 * M_PI) < 1e-9;
        if (u.x() * v.y() - u.y() * v.x() < 0) { // mirrored: the angles run the other way
            v = -v;
            std::tie(a1, a2) = std::pair(-a2, -a1);
        }
        const double lu = std::hypot(u.x(), u.y()), lv = std::hypot(v.x(), v.y());
        const double scale = std::max(lu, lv);
        e.c = c;
        if (std::abs(QPointF::dotProduct(u, v)) <= 1e-9 * scale * scale && lu > 0 && lv > 0) {
            if (circle && std::abs(lu - lv) <= 1e-9 * scale) {
                const double turn = std::atan2(u.y(), u.x());
                e.r = lu;
                if (e.type == Entity::ArcE) e.a1 = a1 + turn, e.a2 = a2 + turn;
                return;
            }
            if (lv > lu) { // the longer half axis is the major one, a quarter turn on
                std::tie(u, v) = std::pair(v, -u);
                a1 -= M_PI / 2, a2 -= M_PI / 2;
            }
            e.type = Entity::EllipseE;
            e.axis = u;
            e.ratio = std::min(lu, lv) / std::max(lu, lv);
            e.a1 = whole ? 0 : a1, e.a2 = whole ? 2 * M_PI : a2;
            return;
        }
        // Sheared: its points.
        double sweep = whole ? 2 * M_PI : std::remainder(a2 - a1, 2 * M_PI);
        if (!std::isfinite(sweep)) sweep = 2 * M_PI;
        if (sweep <= 1e-12) sweep += 2 * M_PI;
        const int steps = std::max(2, int(std::ceil(sweep / (M_PI / 36))));
        e.type = Entity::PolyE;
        e.pts.clear();
        for (int k = 0; k < steps + (whole ? 0 : 1); ++k) {
            const double t = a1 + sweep * k / steps;
            e.pts << c + u * std::cos(t) + v * std::sin(t);
        }
        e.bulges.fill(0, e.pts.size());
        e.closed = whole;
    }

    QString path_;
    Collector& c_;
    double budget_;
    std::vector<double> cost_; // of each block's entities: -1 not known yet, -2 being counted
};

// Files of 2007 and after are UTF-8; older ones are taken as Windows 1252 unless their bytes read
// as UTF-8.
bool validUtf8(QByteArrayView bytes) {
    // Eight bytes at a time to the first byte above ASCII; the ASCII before it is valid UTF-8 and
    // need not be decoded.
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    while (p < end && uchar(*p) < 0x80)
        ++p;
    if (p == end) return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder.decode(QByteArrayView(p, end - p)));
    return !decoder.hasError();
}

} // namespace

QString Records::decode(std::string_view s) const {
    const QByteArrayView b(s.data(), qsizetype(s.size()));
    if (utf8 || acadVersion >= QLatin1StringView("AC1021")) return QString::fromUtf8(b);
    QString out(b.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i) {
        const uchar c = uchar(b[i]);
        out[i] = QChar(c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : char16_t(c));
    }
    return out;
}

Records readRecords(QByteArrayView bytes, const QString& path) {
    Collector c;
    c.out.utf8 = validUtf8(bytes);
    Feeder(path, c).run(bytes);
    c.close();
    Expansion(path, c, bytes.size()).run();
    return std::move(c.out);
}

QVector<QVector<QPointF>> fillLoops(std::string_view raw) {
    // dxflib over the fill's pairs, as the reading pass hands them on.
    Collector c;
    DxflibFeed feed(c);
    Lines lines{raw.data(), raw.data() + raw.size()};
    std::string_view codeLine, value;
    for (bool first = true; lines.next(codeLine) && lines.next(value); first = false) {
        const int code = int(parseInt(codeLine).value_or(0));
        if (first)
            feed(code, trimmed(value));
        else if (code < 1000 && !unused(code, true))
            feed(code, value.substr(0, 1000));
    }
    feed(0, "EOF");
    feed.flush();
    c.close();
    return c.raw.empty() ? QVector<QVector<QPointF>>() : c.raw[0].loops;
}

} // namespace draw::dxf

namespace draw::dxf {

namespace {

// A cubic through the points, by their distances along it, straight at its ends.
QVector<QPointF> throughPoints(const QVector<QPointF>& fit) {
    const qsizetype n = fit.size();
    if (n < 3) return fit;
    QVector<double> t(n, 0.0);
    for (qsizetype i = 1; i < n; ++i)
        t[i] = t[i - 1] + std::max(1e-12, std::hypot(fit[i].x() - fit[i - 1].x(), fit[i].y() - fit[i - 1].y()));
    // Second derivatives of the natural cubic, by the tridiagonal system's elimination.
    QVector<QPointF> m2(n), rhs(n);
    QVector<double> diag(n, 1.0), upper(n, 0.0);
    for (qsizetype i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
        const double lower = h0 / 6;
        diag[i] = (h0 + h1) / 3 - lower * upper[i - 1] / diag[i - 1];
        upper[i] = h1 / 6;
        rhs[i] = (fit[i + 1] - fit[i]) / h1 - (fit[i] - fit[i - 1]) / h0 - rhs[i - 1] * (lower / diag[i - 1]);
    }
    for (qsizetype i = n - 2; i >= 1; --i)
        m2[i] = (rhs[i] - m2[i + 1] * upper[i]) / diag[i];
    QVector<QPointF> out{fit[0]};
    constexpr int Pieces = 16;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        for (int k = 1; k <= Pieces; ++k) {
            const double b = double(k) / Pieces, a = 1 - b;
            out << fit[i] * a + fit[i + 1] * b + (m2[i] * (a * a * a - a) + m2[i + 1] * (b * b * b - b)) * (h * h / 6);
        }
    }
    return out;
}

} // namespace

QVector<QPointF> splinePoints(int degree, const QVector<QPointF>& control, QVector<double> weights,
                              QVector<double> knots, const QVector<QPointF>& fit) {
    const int n = int(control.size());
    if (n < 2) return throughPoints(fit);
    const int p = std::clamp(degree, 1, n - 1);
    if (weights.size() != n || std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0); }))
        weights.fill(1.0, n);
    if (knots.size() != n + p + 1 || !std::is_sorted(knots.begin(), knots.end()) || !(knots[p] < knots[n])) {
        knots.clear();
        for (int i = 0; i < n + p + 1; ++i)
            knots << std::clamp(i - p, 0, n - p);
    }
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    for (const QPointF& q : control)
        x1 = std::min(x1, q.x()), y1 = std::min(y1, q.y()), x2 = std::max(x2, q.x()), y2 = std::max(y2, q.y());
    const double tol = 1e-4 * std::hypot(x2 - x1, y2 - y1);
    // de Boor's algorithm in the span of t, weights as a third coordinate.
    std::vector<std::array<double, 3>> d(size_t(p) + 1);
    const auto at = [&](double t, int k) {
        for (int j = 0; j <= p; ++j) {
            const QPointF& q = control[k - p + j];
            const double w = weights[k - p + j];
            d[size_t(j)] = {q.x() * w, q.y() * w, w};
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const double lo = knots[j + k - p], hi = knots[j + 1 + k - r];
                const double alpha = hi > lo ? (t - lo) / (hi - lo) : 0;
                for (int c = 0; c < 3; ++c)
                    d[size_t(j)][size_t(c)] = (1 - alpha) * d[size_t(j) - 1][size_t(c)] + alpha * d[size_t(j)][size_t(c)];
            }
        const auto& r = d[size_t(p)];
        return QPointF(r[0] / r[2], r[1] / r[2]);
    };
    QVector<QPointF> out{at(knots[p], p)};
    // Each span halved until its middle lies within the tolerance of the chord.
    const std::function<void(double, double, QPointF, QPointF, int, int)> span =
        [&](double t0, double t1, QPointF a, QPointF b, int k, int depth) {
            const double tm = (t0 + t1) / 2;
            const QPointF m = at(tm, k);
            const QPointF chord = b - a;
            const double len = std::hypot(chord.x(), chord.y());
            const double off = len > 0 ? std::abs(chord.x() * (m - a).y() - chord.y() * (m - a).x()) / len
                                       : std::hypot((m - a).x(), (m - a).y());
            if (depth < 12 && (depth < 2 || off > tol)) {
                span(t0, tm, a, m, k, depth + 1);
                span(tm, t1, m, b, k, depth + 1);
            } else {
                out << b;
            }
        };
    for (int k = p; k < n; ++k)
        if (knots[k + 1] > knots[k])
            span(knots[k], knots[k + 1], out.last(), at(knots[k + 1], k), k, p == 1 ? 12 : 0);
    return out;
}

} // namespace draw::dxf
