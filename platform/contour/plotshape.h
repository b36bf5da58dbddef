// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/contour/contourdoc.h"
#include "platform/drawing/drawobject.h"

#include <QPointF>
#include <vector>

// The base of the engine's shapes: a shape is a run of objects in its document's drawing, made anew
// from the shape's own data whenever a member changes its box or look.
namespace contour {

class PlotDocument;

constexpr double UnitsPerInch = 600;
constexpr double PointsPerInch = 72;

class PlotShape : public Shape {
public:
    explicit PlotShape(PlotDocument& doc) : doc_(doc) {}
    const std::vector<draw::Long>& objectIds() const { return ids_; }
    // Replaces the shape's objects with new ones at the same place in the stacking order. While the
    // document's window does not redraw, the new ones are made once, when it does again: a large map
    // is not laid out anew for every member that places it.
    void relayout();

protected:
    // Adds the shape's objects through addObject().
    virtual void layOut() = 0;
    draw::DrawObject& addObject(draw::Kind kind, draw::Long x1, draw::Long y1, draw::Long x2, draw::Long y2);
    // An object of the shape that lies beneath every shape's other objects, added earlier or later:
    // a picture under the maps it shares its box with.
    void beneath(const draw::DrawObject& o) { under_.push_back(o.id); }
    // A polyline or polygon through page points (inches).
    draw::DrawObject& addPath(draw::Kind kind, const std::vector<QPointF>& inches);
    // Page inches to drawing units and back.
    QPoint units(QPointF inches) const;
    QPointF inches(QPointF units) const;

    PlotDocument& doc_;

private:
    friend class PlotDocument;
    void replaceObjects(); // the new ones in front

    std::vector<draw::Long> ids_;
    std::vector<draw::Long> under_; // of ids_
    bool stale_ = false;
};

// A text's box relative to its anchor, in drawing units, for a text of the given size (points).
QRectF textBox(const QString& text, double points, int hAlign);
draw::Style textStyle(double points, int hAlign);

} // namespace contour
