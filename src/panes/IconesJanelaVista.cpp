/*
 * Turns an icon's resource path into a QIcon, painting the picture when no file exists at that
 * path. The last part of the path selects a drawing function from a table built once, and pintar
 * runs it on a transparent pixmap for each size. The drawings share the small helpers and the two
 * colours below, and each sets its own pen and brush because it starts with a fresh painter.
 */
#include "IconesJanelaVista.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

const QColor traco(214, 218, 222);
const QColor destaque(74, 170, 220);

using Desenho = std::function<void(QPainter&)>;

// Every drawing works on a 24 x 24 canvas; the pixmap scales it.
void caneta(QPainter& p, const QColor& cor = traco, double largura = 1.6)
{
    // Also clears the brush, so shapes drawn after this call are outlines. A drawing that wants a
    // filled shape must set its brush afterwards.
    QPen pen(cor, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// The size is in canvas units, so the text grows with the pixmap. The pen is left as a plain light
// one, and a drawing that goes on with lines has to call caneta again.
void letra(QPainter& p, const QString& texto, double tamanho, const QRectF& caixa = QRectF(0, 0, 24, 24))
{
    QFont f;
    f.setPixelSize(int(tamanho));
    f.setBold(true);
    p.setFont(f);
    p.setPen(traco);
    p.drawText(caixa, Qt::AlignCenter, texto);
}

// The lens is centred on the body: x 3 to 21 and y 7 to 19 have their middle at (12, 13). The
// finder ends at y 7, where the body begins.
void camera(QPainter& p)
{
    caneta(p);
    p.drawRoundedRect(QRectF(3, 7, 18, 12), 2, 2);
    p.drawRect(QRectF(8, 4.5, 6, 2.5));
    p.drawEllipse(QPointF(12, 13), 3.6, 3.6);
}

// The outline of a cube: its front face and the edges receding by (dx, -dy).
void cubo(QPainter& p, const QRectF& frente, double dx, double dy)
{
    caneta(p, traco, 1.3);
    p.drawRect(frente);
    // y grows downwards, hence the minus that makes the cube recede upwards. The edge from the
    // lower left corner is left out because the front face would hide it.
    const QPointF d(dx, -dy);
    p.drawLine(frente.topLeft(), frente.topLeft() + d);
    p.drawLine(frente.topRight(), frente.topRight() + d);
    p.drawLine(frente.topLeft() + d, frente.topRight() + d);
    p.drawLine(frente.topRight() + d, frente.bottomRight() + d);
    p.drawLine(frente.bottomRight(), frente.bottomRight() + d);
}

// A cube seen from the front with one face lit and the view's letter.
void vista(QPainter& p, const QString& texto)
{
    // The front face spans 3 to 16 and 7 to 20; shifted by (5, -4), its far corner lands on (21,
    // 3), still inside the canvas.
    cubo(p, QRectF(3, 7, 13, 13), 5, 4);
    // Inset by one unit so the translucent fill leaves the outline clear. The letter comes last,
    // on top of it.
    p.fillRect(QRectF(4, 8, 11, 11), QColor(74, 170, 220, 110));
    // Labels such as "L45" need the smaller size to fit the 13-unit face.
    letra(p, texto, texto.size() > 1 ? 7 : 10, QRectF(3, 7, 13, 13));
}

// A filled arrow head from the base at x `base` to the point at x `ponta`.
void seta(QPainter& p, double base, double ponta)
{
    // The order of the two x values gives the direction: 17 to 6 points left, 7 to 18 points
    // right.
    QPainterPath t;
    t.moveTo(base, 4);
    t.lineTo(ponta, 12);
    t.lineTo(base, 20);
    t.closeSubpath();
    p.fillPath(t, traco);
}

// Draws four diagonal arrows, with the heads at the corners for expanding and at the inner ends
// for restoring.
void setasCantos(QPainter& p, bool paraFora)
{
    caneta(p);
    const QPointF cantos[4] = {{4, 4}, {20, 4}, {4, 20}, {20, 20}};
    for (const QPointF& c : cantos) {
        // The signs point from the corner towards the middle. For (20, 4) they are -1 and 1, which
        // puts the inner end at (14, 10).
        const double sx = c.x() < 12 ? 1 : -1;
        const double sy = c.y() < 12 ? 1 : -1;
        const QPointF dentro(c.x() + sx * 6, c.y() + sy * 6);
        const QPointF ponta = paraFora ? c : dentro;
        p.drawLine(c, dentro);
        // The barbs run back along the shaft, so they turn round with the head. At corner (20, 4)
        // an outward head has barbs to (16, 4) and (20, 8); an inward one at (14, 10) has them to
        // (18, 10) and (14, 6).
        const double dx = paraFora ? sx : -sx;
        const double dy = paraFora ? sy : -sy;
        p.drawLine(ponta, QPointF(ponta.x() + dx * 4, ponta.y()));
        p.drawLine(ponta, QPointF(ponta.x(), ponta.y() + dy * 4));
    }
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Keys are bare file names and must match exactly, including the spaces in the 3-D ones.
const QHash<QString, Desenho>& desenhos()
{
    static const QHash<QString, Desenho> tabela = {
        {"pin.png",
         [](QPainter& p) {
             // A push-pin leaning to the right: cap, body, collar and needle.
             p.translate(12, 12);
             // The two translations make the rotation turn about the canvas centre instead of its
             // top left corner, which would swing the pin out of the picture.
             p.rotate(40);
             p.translate(-12, -12);
             p.setPen(Qt::NoPen);
             p.setBrush(destaque);
             p.drawRoundedRect(QRectF(8, 2, 8, 3), 1, 1);
             p.setBrush(traco);
             p.drawRect(QRectF(9.5, 5, 5, 6));
             p.drawRoundedRect(QRectF(7, 11, 10, 2.5), 1, 1);
             // Brings back a pen after the NoPen used for the filled parts; without it the needle
             // would not show.
             caneta(p, traco, 1.4);
             p.drawLine(QPointF(12, 13.5), QPointF(12, 22));
         }},
        {"foto.png", camera},
        {"ultraHD.png",
         [](QPainter& p) {
             caneta(p);
             p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
             letra(p, QStringLiteral("HD"), 9, QRectF(2, 5, 20, 14));
         }},
        {"media-button-2x.png",
         [](QPainter& p) {
             caneta(p);
             p.drawEllipse(QPointF(12, 12), 9, 9);
             // The triangle's centre of mass is at x (10 + 16.5 + 10) / 3, about 12.2, so it looks
             // centred in the circle.
             QPainterPath t;
             t.moveTo(10, 7.5);
             t.lineTo(16.5, 12);
             t.lineTo(10, 16.5);
             t.closeSubpath();
             p.fillPath(t, traco);
         }},
        {"expandir.png", [](QPainter& p) { setasCantos(p, true); }},
        {"restaurar.png", [](QPainter& p) { setasCantos(p, false); }},
        {"espelhar.png",
         [](QPainter& p) {
             QPen tracejado(destaque, 1.4, Qt::DashLine);
             p.setPen(tracejado);
             p.drawLine(QPointF(12, 3), QPointF(12, 21));
             // The two halves mirror each other about x 12: 10 pairs with 14 and 3 with 21. The
             // left one is filled and the right one only outlined.
             QPainterPath e, d;
             e.moveTo(10, 6);
             e.lineTo(3, 18);
             e.lineTo(10, 18);
             e.closeSubpath();
             d.moveTo(14, 6);
             d.lineTo(21, 18);
             d.lineTo(14, 18);
             d.closeSubpath();
             p.fillPath(e, traco);
             // Replaces the dashed pen of the axis, which would otherwise outline the right half
             // too.
             caneta(p);
             p.drawPath(d);
         }},
        {"razor.png",
         [](QPainter& p) {
             cubo(p, QRectF(4, 8, 12, 12), 4, 4);
             caneta(p, destaque, 2.2);
             p.drawLine(QPointF(2, 14), QPointF(22, 10));
         }},
        {"ajustes.png",
         [](QPainter& p) {
             caneta(p);
             const double ys[3] = {6, 12, 18};
             const double xs[3] = {15, 8, 13};
             for (int i = 0; i < 3; ++i) {
                 p.drawLine(QPointF(3, ys[i]), QPointF(21, ys[i]));
                 // The dark fill hides the track behind the knob, so the line must be drawn first.
                 p.setBrush(QColor(30, 30, 30));
                 p.drawEllipse(QPointF(xs[i], ys[i]), 2.4, 2.4);
                 p.setBrush(Qt::NoBrush);
             }
         }},
        {"3d frente.png", [](QPainter& p) { vista(p, QStringLiteral("A")); }},
        {"3d atras.png", [](QPainter& p) { vista(p, QStringLiteral("P")); }},
        {"3d cima.png", [](QPainter& p) { vista(p, QStringLiteral("S")); }},
        {"3d baixo.png", [](QPainter& p) { vista(p, QStringLiteral("I")); }},
        {"3d esquerda.png", [](QPainter& p) { vista(p, QStringLiteral("L")); }},
        {"3d direita.png", [](QPainter& p) { vista(p, QStringLiteral("R")); }},
        {"3d esquerda 45.png", [](QPainter& p) { vista(p, QStringLiteral("L45")); }},
        {"3d direita 45.png", [](QPainter& p) { vista(p, QStringLiteral("R45")); }},
        {"recorte.png",
         [](QPainter& p) {
             caneta(p);
             p.drawEllipse(QPointF(7, 18), 3, 3);
             p.drawEllipse(QPointF(17, 18), 3, 3);
             // The blades mirror each other about x 12 and cross there, at a height of about 11.3.
             p.drawLine(QPointF(9, 15.5), QPointF(18, 3));
             p.drawLine(QPointF(15, 15.5), QPointF(6, 3));
         }},
        {"pan.png",
         [](QPainter& p) {
             // The dental arch seen from above.
             caneta(p, traco, 2.0);
             QPainterPath arco;
             arco.moveTo(4, 20);
             // The curve peaks at (12, 7.25), halfway along, so the middle tick starts almost on
             // the arch.
             arco.cubicTo(3, 3, 21, 3, 20, 20);
             p.drawPath(arco);
             caneta(p, destaque, 1.2);
             for (double x : {7.0, 12.0, 17.0})
                 p.drawLine(QPointF(x, 7), QPointF(x, 12));
         }},
        {"setaesqb.png", [](QPainter& p) { seta(p, 17, 6); }},
        {"setadirb.png", [](QPainter& p) { seta(p, 7, 18); }},
    };
    return tabela;
}

QPixmap pintar(const Desenho& desenho, int lado)
{
    QPixmap pixmap(lado, lado);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Dividing by 24.0 keeps fractions: a side of 36 scales by 1.5, where integer division would
    // give 1.
    p.scale(lado / 24.0, lado / 24.0);
    desenho(p);
    return pixmap;
}

} // namespace

// A path with neither a picture nor a drawing gives a null icon, so the button stays without a
// picture and no error is raised.
QIcon iconeJanelaVista(const QString& recurso)
{
    if (QFile::exists(recurso))
        return QIcon(recurso);
    // The directory is dropped: ":/img/img/foto.png" is looked up as "foto.png".
    const auto it = desenhos().constFind(QFileInfo(recurso).fileName());
    if (it == desenhos().constEnd())
        return QIcon();
    QIcon icone;
    // The larger size is painted separately, so it is sharp and not an enlargement of the small
    // one.
    for (int lado : {24, 48})
        icone.addPixmap(pintar(*it, lado));
    return icone;
}
