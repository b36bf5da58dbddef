// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drawing/drawobject.h"

#include <algorithm>
#include <cmath>

namespace draw {

namespace {
// Mouse sweeps add up fractions; a sum within this of a quarter turn is that quarter turn.
constexpr double AngleHair = 1e-9;
} // namespace

// Accepts only the eight codes of Kind; the gaps between them (5, 6, 7, 11) and any other number
// give false.
bool isKind(int code) {
    switch (code) {
    case Line:
    case Rectangle:
    case RoundRect:
    case Ellipse:
    case Polyline:
    case Polygon:
    case Text:
    case Bitmap:
        return true;
    default:
        return false;
    }
}

QString kindName(Kind kind) {
    switch (kind) {
    case Line:
        return QStringLiteral("line");
    case Rectangle:
        return QStringLiteral("rect");
    case RoundRect:
        return QStringLiteral("roundrect");
    case Ellipse:
        return QStringLiteral("ellipse");
    case Polyline:
        return QStringLiteral("polyline");
    case Polygon:
        return QStringLiteral("polygon");
    case Text:
        return QStringLiteral("text");
    case Bitmap:
        return QStringLiteral("bitmap");
    }
    // Reached only for a value outside the enumerators, such as a cast from an unchecked code; the
    // name is then the number itself, e.g. "5".
    return QString::number(int(kind));
}

QRectF DrawObject::frameRect() const {
    // Corners may come in either order: x1=10, x2=4 gives left 4 and width 6.
    return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

QVector<QPointF> DrawObject::placedVertices() const {
    // Each axis maps the vertices' own span onto the frame's; a span of 0 only moves.
    const double bw = double(vx2) - vx1, bh = double(vy2) - vy1;
    // Example: vertices spanning vx1=0..vx2=100 into a frame x1=50..x2=250 give sx=2, so vertex
    // x=25 lands at 100. A frame with x2<x1 gives a negative scale and mirrors the shape.
    const double sx = bw != 0 ? (double(x2) - x1) / bw : 1.0;
    const double sy = bh != 0 ? (double(y2) - y1) / bh : 1.0;
    QVector<QPointF> out;
    out.reserve(vertices.size());
    for (const QPoint& v : vertices)
        out.append(QPointF(x1 + (v.x() - vx1) * sx, y1 + (v.y() - vy1) * sy));
    return out;
}

QList<QPolygonF> DrawObject::placedRings() const {
    QVector<QPointF> placed = placedVertices();
    // Without ring starts, all placed vertices form a single ring.
    if (ringStarts.isEmpty()) return {QPolygonF(std::move(placed))};
    QList<QPolygonF> rings;
    qsizetype from = 0;
    // Runs once more than there are starts, so the last ring ends at the vertex count. Starts {4}
    // with 7 vertices give rings 0..3 and 4..6.
    for (qsizetype k = 0; k <= ringStarts.size(); ++k) {
        const qsizetype to = k < ringStarts.size() ? ringStarts[k] : placed.size();
        rings.append(QPolygonF(placed.mid(from, to - from)));
        from = to;
    }
    return rings;
}

bool validRingStarts(const QVector<int>& starts, qsizetype n) {
    qsizetype last = 0;
    for (int s : starts) {
        // Starts must rise strictly, stay above 0 so the first ring is not empty, and stay below
        // n. With n=6, {3,5} passes while {0} or {6} fails; empty starts pass.
        if (s <= last || s >= n) return false;
        last = s;
    }
    return true;
}

QString DrawObject::tag(const QString& key) const {
    for (const auto& [k, v] : tags)
        if (k == key) return v;
    return {};
}

void DrawObject::setTag(const QString& key, const QString& value) {
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags[i].first == key) {
            // Removing keeps the remaining tags in their order.
            if (value.isEmpty())
                tags.removeAt(i);
            else
                tags[i].second = value;
            return;
        }
    }
    // An empty value for an absent key stores nothing.
    if (!value.isEmpty()) tags.append({key, value});
}

double normalAngle(double degrees) {
    // fmod keeps the sign of its input, so -90 gives -90 here and 270 after the next line.
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const double quarter = std::round(a / 90.0) * 90.0;
    // 89.9999999999 lies within AngleHair of 90 and becomes 90.
    if (std::abs(a - quarter) < AngleHair) a = quarter;
    // 359.99999999999 snaps to 360 and returns 0; a -0 from fmod also returns +0.
    return a >= 360.0 || a == 0 ? 0.0 : a; // no -0
}

std::pair<double, double> cosSinDegrees(double degrees) {
    const double a = normalAngle(degrees);
    // std::cos of π/2 is not exactly 0, so quarter turns return exact values.
    if (a == 0) return {1.0, 0.0};
    if (a == 90) return {0.0, 1.0};
    if (a == 180) return {-1.0, 0.0};
    if (a == 270) return {0.0, -1.0};
    const double r = a * M_PI / 180.0;
    return {std::cos(r), std::sin(r)};
}

// Ring starts and the rest of the style are not part of a placement.
Placement placementOf(const DrawObject& o) {
    Placement p;
    p.x1 = o.x1;
    p.y1 = o.y1;
    p.x2 = o.x2;
    p.y2 = o.y2;
    p.vertices = o.vertices;
    p.vx1 = o.vx1;
    p.vy1 = o.vy1;
    p.vx2 = o.vx2;
    p.vy2 = o.vy2;
    p.angle = o.angle;
    p.textHeight = o.style.textHeight;
    p.textAngle = o.style.textAngle;
    return p;
}

void applyPlacement(DrawObject& o, const Placement& p) {
    o.setFrame(p.x1, p.y1, p.x2, p.y2);
    o.vertices = p.vertices;
    o.vx1 = p.vx1;
    o.vy1 = p.vy1;
    o.vx2 = p.vx2;
    o.vy2 = p.vy2;
    o.angle = p.angle;
    o.style.textHeight = p.textHeight;
    o.style.textAngle = p.textAngle;
}

} // namespace draw
