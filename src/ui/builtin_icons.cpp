/*
 * Draws the toolbar and menu pictures in code instead of loading image files. Each key maps to a
 * lambda that paints on the 16-unit grid, using shared helpers for pages, folders, arrows, badges
 * and gears. BuiltinImage scales a painter to the requested square size and runs the lambda;
 * BuiltinIcon collects several such sizes into one QIcon. A key with no drawing yields a
 * transparent square, and ToolbarIconSize turns a size setting into a pixel size.
 */
#include "ui/builtin_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace zd {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled; outlines sit on half
// units so that they fall on whole pixels at 16 px.
const QColor kOutline(80, 80, 80);
const QColor kPaper(252, 252, 252);
const QColor kFolder(240, 190, 60);
const QColor kFolderDark(190, 140, 30);
const QColor kGreen(46, 160, 67);
const QColor kBlue(40, 110, 200);
const QColor kRed(205, 50, 45);

// Miter joins keep the corners of pages and arrowheads sharp instead of rounded.
QPen Outline(const QColor& colour = kOutline, qreal width = 1.0) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Draws a sheet whose top-right corner is cut off by a 3-unit fold, with the two extra lines
// drawing the crease. For Page(p, 3.5, 1.5, 9, 13) the cut runs from (9.5, 1.5) to (12.5, 4.5).
void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
    const qreal fold = 3;
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - fold, y);
    path.lineTo(x + w, y + fold);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(Outline());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - fold, y), QPointF(x + w - fold, y + fold));
    p.drawLine(QPointF(x + w - fold, y + fold), QPointF(x + w, y + fold));
}

void PageLines(QPainter& p, qreal x, qreal y, qreal w, int count) {
    p.setPen(Outline(QColor(150, 150, 150)));
    for (int i = 0; i < count; ++i) {
        p.drawLine(QPointF(x, y + 2 * i), QPointF(x + w, y + 2 * i));
    }
}

// The back, with its tab, is filled in a darker shade of body. The front flap is then drawn over
// it; its left edge slants and its top reaches 15.5 on the right. The order matters, since the
// front must cover the back.
void Folder(QPainter& p, const QColor& body = kFolder) {
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(Outline(kFolderDark));
    p.setBrush(body.darker(115));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(3.0, 7.0);
    front.lineTo(15.5, 7.0);
    front.lineTo(14.5, 13.5);
    front.closeSubpath();
    p.setBrush(body);
    p.drawPath(front);
}

// A thick arrow from (x1, y) to (x2, y), pointing right when x2 > x1.
void Arrow(QPainter& p, qreal x1, qreal x2, qreal y, const QColor& colour) {
    // The shaft is 2.4 units thick; the head is 6.4 tall and 3.5 long, and dir places it on the x2
    // side. For Arrow(p, 4, 12.5, 10.2) the head's base sits at x 9 and its tip at 12.5.
    const qreal dir = x2 > x1 ? 1 : -1;
    const qreal head = 3.5 * dir;
    QPainterPath path;
    path.moveTo(x1, y - 1.2);
    path.lineTo(x2 - head, y - 1.2);
    path.lineTo(x2 - head, y - 3.2);
    path.lineTo(x2, y);
    path.lineTo(x2 - head, y + 3.2);
    path.lineTo(x2 - head, y + 1.2);
    path.lineTo(x1, y + 1.2);
    path.closeSubpath();
    p.setPen(Outline(colour.darker(140), 0.8));
    p.setBrush(colour);
    p.drawPath(path);
}

// A filled circle of radius 6.8 with a white bold glyph centred on it. The 10 px font size is in
// grid units because the painter is already scaled, so the glyph grows with the icon.
void Badge(QPainter& p, const QColor& colour, const QString& glyph) {
    p.setPen(Outline(colour.darker(140)));
    p.setBrush(colour);
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, glyph);
}

// A 6 x 6 plus made of two crossing 2-unit bars, with no outline.
void Plus(QPainter& p, qreal cx, qreal cy, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(cx - 3, cy - 1, 6, 2));
    p.drawRect(QRectF(cx - 1, cy - 3, 2, 6));
}

// Eight 3 x 3 teeth, turned in 45-degree steps about the centre (8, 8), span radii 4.2 to 7.2 and
// overlap the 5.2 body circle. WindingFill plus simplified() merges them into one outline so no
// inner edges are stroked. The 2-unit hole is cut out last.
void Gear(QPainter& p, const QColor& colour) {
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(8, 8);
        turn.rotate(45.0 * i);
        teeth.addPolygon(turn.map(QPolygonF(QRectF(-1.5, -7.2, 3, 3))));
    }
    teeth.addEllipse(QPointF(8, 8), 5.2, 5.2);
    teeth.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2.0, 2.0);
    p.setPen(Outline(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawPath(teeth.simplified().subtracted(hole));
}

using Drawing = std::function<void(QPainter&)>;

// Built once, on the first call, as a function-local static. Lookups match the key string exactly,
// including letter case.
const std::map<QString, Drawing>& Drawings() {
    static const std::map<QString, Drawing> drawings = {
        {QStringLiteral("New"),
         [](QPainter& p) {
             Page(p, 3.5, 1.5, 9, 13);
             PageLines(p, 5.5, 6.5, 5, 4);
         }},
        {QStringLiteral("Add"),
         [](QPainter& p) {
             Page(p, 2.5, 1.5, 9, 13);
             PageLines(p, 4.5, 5.5, 5, 3);
             p.setPen(Outline(kGreen.darker(140)));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
             Plus(p, 11.5, 11.5, kGreen);
         }},
        {QStringLiteral("InFiles"),
         [](QPainter& p) {
             Page(p, 5.5, 0.5, 9, 11);
             Page(p, 1.5, 4.5, 9, 11);
             PageLines(p, 3.5, 8.5, 5, 3);
         }},
        {QStringLiteral("InFolder"),
         [](QPainter& p) {
             // The second Folder paints over the page's lower part, so only its top shows above
             // the folder's back.
             Folder(p);
             Page(p, 4.5, 1.5, 8, 6);
             Folder(p);
         }},
        {QStringLiteral("OutFolder"),
         [](QPainter& p) {
             Folder(p);
             Arrow(p, 4, 12.5, 10.2, kBlue);
         }},
        {QStringLiteral("FavFolder"), [](QPainter& p) { Folder(p); }},
        {QStringLiteral("OutFormat"),
         [](QPainter& p) {
             Page(p, 1.5, 1.5, 9, 13);
             // Scaling first makes the translation work in scaled units. The gear's centre (8, 8)
             // lands at (8 + 8.5) x 0.62, about 10.2 on both axes, and its 7.2 outer radius
             // shrinks to about 4.5, so a small gear sits over the page's lower right.
             p.scale(0.62, 0.62);
             p.translate(8.5, 8.5);
             Gear(p, QColor(120, 120, 130));
         }},
        {QStringLiteral("ImportFiles"),
         [](QPainter& p) {
             Page(p, 5.5, 1.5, 9, 13);
             PageLines(p, 7.5, 5.5, 5, 2);
             // The arrow points right, into the page; in ExportFiles it points right, out of the
             // page.
             Arrow(p, 0.5, 9.5, 11, kGreen);
         }},
        {QStringLiteral("ExportFiles"),
         [](QPainter& p) {
             Page(p, 1.5, 1.5, 9, 13);
             PageLines(p, 3.5, 5.5, 5, 2);
             Arrow(p, 6.5, 15.5, 11, kBlue);
         }},
        {QStringLiteral("Exit"),
         [](QPainter& p) {
             p.setPen(Outline());
             p.setBrush(QColor(170, 120, 80));
             p.drawRect(QRectF(2.5, 1.5, 8, 13));
             p.setBrush(kOutline);
             p.drawEllipse(QPointF(8.5, 8.5), 0.6, 0.6);
             Arrow(p, 8, 15.5, 8, kRed);
         }},
        {QStringLiteral("Copy"),
         [](QPainter& p) {
             Page(p, 1.5, 1.5, 8, 10);
             Page(p, 6.5, 4.5, 8, 10);
             PageLines(p, 8.5, 8.5, 4, 3);
         }},
        {QStringLiteral("Delete"),
         [](QPainter& p) {
             QPen pen(kRed, 2.6);
             pen.setCapStyle(Qt::RoundCap);
             p.setPen(pen);
             p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
             p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
         }},
        {QStringLiteral("SelectAll"),
         [](QPainter& p) {
             QPen dashed(kBlue, 1.0, Qt::DashLine);
             // Dash lengths are counted in pen widths, so this gives 2-unit dashes with 1-unit
             // gaps.
             dashed.setDashPattern({2, 1});
             p.setPen(dashed);
             p.setBrush(QColor(210, 228, 250));
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setPen(Outline(kBlue));
             for (qreal y : {5.5, 8.5, 11.5}) {
                 p.drawLine(QPointF(4, y), QPointF(12, y));
             }
         }},
        {QStringLiteral("Convert"),
         [](QPainter& p) {
             p.setPen(Outline(kGreen.darker(150)));
             p.setBrush(kGreen);
             p.drawEllipse(QPointF(8, 8), 7, 7);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             QPainterPath arrow;
             arrow.moveTo(4, 6.6);
             arrow.lineTo(8.3, 6.6);
             arrow.lineTo(8.3, 4);
             arrow.lineTo(12.4, 8);
             arrow.lineTo(8.3, 12);
             arrow.lineTo(8.3, 9.4);
             arrow.lineTo(4, 9.4);
             arrow.closeSubpath();
             p.drawPath(arrow);
         }},
        {QStringLiteral("Error"), [](QPainter& p) { Badge(p, kRed, QStringLiteral("!")); }},
        {QStringLiteral("Preferences"), [](QPainter& p) { Gear(p, QColor(120, 120, 130)); }},
        {QStringLiteral("CustomConverter"),
         [](QPainter& p) {
             QPen handle(QColor(110, 80, 50), 2.6);
             handle.setCapStyle(Qt::RoundCap);
             p.setPen(handle);
             // The handle is drawn first so the lens covers its inner end.
             p.drawLine(QPointF(10, 10), QPointF(14, 14));
             p.setPen(Outline(kOutline, 1.4));
             p.setBrush(QColor(200, 225, 250));
             p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
         }},
        {QStringLiteral("Help"), [](QPainter& p) { Badge(p, kBlue, QStringLiteral("?")); }},
        {QStringLiteral("About"), [](QPainter& p) { Badge(p, kBlue, QStringLiteral("i")); }},
        {QStringLiteral("Email"),
         [](QPainter& p) {
             p.setPen(Outline());
             p.setBrush(kPaper);
             p.drawRect(QRectF(1.5, 3.5, 13, 9));
             p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
             p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
         }},
        {QStringLiteral("Web"),
         [](QPainter& p) {
             p.setPen(Outline(kBlue.darker(140)));
             p.setBrush(QColor(120, 180, 240));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(8, 8), 2.8, 6.5);
             p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
         }},
        {QStringLiteral("Updates"),
         [](QPainter& p) {
             QPen ring(kGreen, 2.2);
             ring.setCapStyle(Qt::FlatCap);
             p.setPen(ring);
             p.setBrush(Qt::NoBrush);
             // drawArc takes sixteenths of a degree. The ring starts at 100 degrees and sweeps 290
             // counter-clockwise, leaving a 70-degree gap at the upper right. The triangle sits at
             // the arc's start and points into that gap.
             p.drawArc(QRectF(2.5, 2.5, 11, 11), 100 * 16, 290 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             QPainterPath head;
             head.moveTo(6.0, 0.6);
             head.lineTo(10.0, 3.0);
             head.lineTo(6.0, 5.4);
             head.closeSubpath();
             p.drawPath(head);
         }},
    };
    return drawings;
}

} // namespace

// The pixmap is cleared to transparent first, so an unknown key still returns a blank square of
// the requested size. Scaling by size / 16 maps the grid onto it: 3 at 48 px, for example.
QPixmap BuiltinImage(const QString& key, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    auto found = Drawings().find(key);
    if (found == Drawings().end()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 16.0, size / 16.0);
    found->second(painter);
    return pixmap;
}

QIcon BuiltinIcon(const QString& key) {
    QIcon icon;
    // One pixmap per size, each drawn at that size rather than scaled from another.
    for (int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(BuiltinImage(key, size));
    }
    return icon;
}

// Settings 1 to 4 give 24, 32, 48 and 64 px; 0, negatives and anything above 4 give 16.
int ToolbarIconSize(int uiSize) {
    switch (uiSize) {
    case 1:
        return 24;
    case 2:
        return 32;
    case 3:
        return 48;
    case 4:
        return 64;
    default:
        return 16;
    }
}

} // namespace zd
