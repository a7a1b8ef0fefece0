/*
 * Builds a form of fixed height whose children are placed by absolute coordinates. Small factory
 * functions create the named widgets; the left group gets four toggle buttons for the arches, the
 * right group a repositioning combo and two blocks of number boxes laid out from a table. The
 * widgets that other code needs are kept in members, and a last pass over the finished form
 * translates its texts.
 */
#include "CfrmOclusograma.h"

#include "CParametros.h"
#include "IconesTavuko.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {

// Joins two images in one icon, so that a checkable button changes its picture with its state and
// needs no slot for it. An image that cannot be loaded is skipped and Qt then uses the other one
// for both states; if both are missing the icon is null and the button shows its "..." text.
QIcon iconeDuplo(const char* desligado, const char* ligado)
{
    QIcon icone;
    const QString base = QStringLiteral(":/img/img/");
    for (const auto& [arquivo, estado] : {std::pair<const char*, QIcon::State>{desligado, QIcon::Off},
                                          std::pair<const char*, QIcon::State>{ligado, QIcon::On}}) {
        const QIcon fonte = iconeTavuko(base + QLatin1String(arquivo));
        if (!fonte.isNull())
            icone.addPixmap(fonte.pixmap(48, 48), QIcon::Normal, estado);
    }
    return icone;
}

QToolButton* botao(QWidget* pai, const char* nome, const QRect& area, const char* desligado, const char* ligado,
                   bool marcado)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(area);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QString());
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    b->setIcon(iconeDuplo(desligado, ligado));
    b->setIconSize(QSize(48, 48));
    // Must come before setChecked, which has no effect on a button that is not checkable.
    b->setCheckable(true);
    b->setChecked(marcado);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QRect& area, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(area);
    return l;
}

QDoubleSpinBox* numero(QWidget* pai, const char* nome, const QRect& area)
{
    auto* s = new QDoubleSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setGeometry(area);
    // A new spin box accepts only 0 to 99.99, which would rule out negative displacements and
    // turns.
    s->setRange(-100000, 100000);
    return s;
}

QFrame* linha(QWidget* pai, const char* nome, const QRect& area, QFrame::Shape forma)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QString::fromLatin1(nome));
    f->setGeometry(area);
    f->setFrameShape(forma);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

CfrmOclusograma::CfrmOclusograma(QWidget* pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("frmOclusograma"));
    setWindowTitle(QStringLiteral("frmOclusograma"));
    resize(449, 300);
    setMinimumSize(0, 300);
    // 16777215 is Qt's limit for a widget's size, so the width is free to grow while equal minimum
    // and maximum heights hold the form at 300.
    setMaximumSize(16777215, 300);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the gradient below would not be drawn on the form.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "background-color: QLinearGradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #565656, stop: 0.1 #525252, "
        "stop: 0.5 #4e4e4e, stop: 0.9 #4a4a4a, stop: 1 #464646);"));

    // Which arches are shown: the current ones on the left, the planned ones on the right.
    auto* grupo = new QGroupBox(QStringLiteral("Oclusograma : ||Occlusogram : "), this);
    grupo->setObjectName(QStringLiteral("groupBox"));
    grupo->setGeometry(10, 10, 191, 281);
    rotulo(grupo, "label_7", QRect(30, 30, 51, 16), QStringLiteral("Atual||Current"));
    rotulo(grupo, "label_8", QRect(115, 30, 61, 16), QStringLiteral("KELVRA"));
    linha(grupo, "line", QRect(88, 20, 16, 251), QFrame::VLine);
    // The four arch buttons start checked, unlike the two apply buttons in the other group.
    btnAtualSup = botao(grupo, "btnAtualSup", QRect(20, 80, 58, 57), "SuperiorKELVRAOFF.png", "SuperiorON.png", true);
    btnkelvraSup = botao(grupo, "btnkelvraSup", QRect(110, 80, 58, 57), "SuperiorKELVRAOFF.png",
                         "SuperiorKELVRAON.png", true);
    btnAtualInf = botao(grupo, "btnAtualInf", QRect(20, 180, 58, 57), "InferiorOFF.png", "InferiorON.png", true);
    btnkelvraInf = botao(grupo, "btnkelvraInf", QRect(110, 180, 58, 57), "InferiorKELVRAOFF.png",
                         "InferiorKELVRAON.png", true);

    // The displacements of the planned arches, per repositioning.
    auto* grupo2 = new QGroupBox(QStringLiteral("Movimentação Oclusograma KELVRA : ||KELVRA occlusogram movement : "),
                                 this);
    grupo2->setObjectName(QStringLiteral("groupBox_2"));
    grupo2->setGeometry(210, 10, 231, 281);
    cmbReposicao = new QComboBox(grupo2);
    cmbReposicao->setObjectName(QStringLiteral("cmbReposicao"));
    cmbReposicao->setGeometry(10, 20, 211, 21);
    cmbReposicao->addItems({textoIdioma(QStringLiteral("Reposicionamento Cirurgico"), QStringLiteral("Surgical repositioning")),
                            textoIdioma(QStringLiteral("Reposicionamento Terapeutico"), QStringLiteral("Therapeutic repositioning")),
                            textoIdioma(QStringLiteral("Ambos"), QStringLiteral("Both"))});
    // One block per arch: its title, horizontal, vertical and turn boxes, and the button
    // that applies them to the planned arch.
    struct Bloco
    {
        // rotulos and caixas share one order: horizontal, vertical, turn. The index i picks the
        // label name, the box name and the entry of textos together, so a change of order must be
        // made in all of them.
        const char *titulo, *rotulos[3], *caixas[3], *botao, *desligado, *ligado;
        QString texto;
        int y[4];        // title, then the three rows
        int xUltimo;     // x of the turn label
        QRect areaBotao;
    };
    // Upper arch first, lower second. The member assignments after the loop rely on this order,
    // and the values of each entry must follow the field order of Bloco.
    const Bloco blocos[2] = {
        {"label", {"label_2", "label_6", "label_10"}, {"dsbSupX", "dsbSupY", "dsbGiroSup"}, "btnReplicaSup",
         "SuperiorKELVRAOFF.png", "SuperiorKELVRAON.png", QStringLiteral("Superior||Upper"), {43, 70, 100, 125}, 17,
         QRect(160, 80, 58, 57)},
        {"label_11", {"label_12", "label_9", "label_13"}, {"dsbInfX", "dsbInfY", "dsbGiroInf"}, "btnReplicaInf",
         "InferiorKELVRAOFF.png", "InferiorKELVRAON.png", QStringLiteral("Inferior||Lower"), {163, 187, 220, 250}, 20,
         QRect(160, 200, 58, 57)},
    };
    const QString textos[3] = {QStringLiteral("Horizontal :"), QStringLiteral("Vertical :"),
                               QStringLiteral("Giro :||Rotation :")};
    // Indexed by arch and then by row; each entry is filled in the loop before it is read below.
    QDoubleSpinBox* caixas[2][3];
    QToolButton* replicas[2];
    for (int b = 0; b < 2; ++b) {
        const Bloco& k = blocos[b];
        rotulo(grupo2, k.titulo, QRect(10, k.y[0], 171, 16), k.texto);
        for (int i = 0; i < 3; ++i) {
            // Wider than drawn, so that "Horizontal :" shows whole in the style's type.
            rotulo(grupo2, k.rotulos[i], QRect(i == 2 ? k.xUltimo : 6, k.y[i + 1], 73, 16), textos[i]);
            // y[0] belongs to the title, so row i uses y[i + 1]. The box starts two pixels higher
            // because it is 22 high against the label's 16: the upper arch's vertical label is at
            // 100 and its box at 98.
            caixas[b][i] = numero(grupo2, k.caixas[i], QRect(80, k.y[i + 1] - 2, 61, 22));
        }
        replicas[b] = botao(grupo2, k.botao, k.areaBotao, k.desligado, k.ligado, false);
    }
    linha(grupo2, "line_2", QRect(10, 150, 211, 16), QFrame::HLine);
    dsbSupX = caixas[0][0];
    dsbSupY = caixas[0][1];
    dsbGiroSup = caixas[0][2];
    dsbInfX = caixas[1][0];
    dsbInfY = caixas[1][1];
    dsbGiroInf = caixas[1][2];
    btnReplicaSup = replicas[0];
    btnReplicaInf = replicas[1];

    // Has to stay last: the texts written as "Portuguese||English" are already on the widgets, and
    // a control created after this call would be left out. The combo entries were already chosen
    // by textoIdioma when they were added.
    CParametros::getInstancia()->traduzirControles(this);
}
