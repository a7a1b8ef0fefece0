// The top bar and the tool column of a view window: the fixed controls made with the window
// and the study-time controls made at the first attach of a study.
#include "CFormBuilder.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "IconesJanelaVista.h"
#include "LayoutJanelaVista.h"
#include "TabelaTraducao.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

#include <vtkImageData.h>

#include <algorithm>

namespace {

// Every string here ends in a semicolon because ajustarFonte appends a font-size declaration to
// whatever style sheet a control already has; the joined text has to stay a valid list of
// declarations.
const char* const estiloRotulo = "color: rgb(169,169,169);";
const char* const estiloCombo = "color: rgb(255, 255, 255);";
const char* const estiloSpin = "border: 0px;";
const char* const estiloFaixa = "background-color: rgb(0, 0, 0);";
// Every top-bar control stands at y 0 and is 20 pixels high.
constexpr int alturaTopo = 20;

// A combo-box item through the main window's translation context.
QString traduzirItem(const QString& texto)
{
    // translate() hands the source text back when no translation is installed for it, so a result
    // equal to the input counts as "not found" and leads to the phrase table. A translation that
    // happens to equal the source takes the same path.
    const QString traduzido = QCoreApplication::translate("VUXQuilm", texto.toUtf8().constData());
    if (traduzido != texto)
        return traduzido;
    // Otherwise the phrase table of the interface's language ("Nenhum" -> "None").
    return CParametros::getInstancia()->traduzirFrase(texto);
}

// Translates entry by entry and keeps the order, so an index means the same choice in every
// language. Code that tests an index rather than a text, such as the MIP test in gravarCaptura,
// depends on this.
QStringList traduzirItens(const QStringList& itens)
{
    QStringList r;
    for (const QString& i : itens)
        r << traduzirItem(i);
    return r;
}

// A label text from the translation table by key, with the Portuguese text as default.
QString textoChave(const QString& chave, const QString& pt, const QString& en = QString())
{
    // The language is read at each call, so a label gets the language in force when it is built;
    // labels already made are not updated from here.
    CParametros* p = CParametros::getInstancia();
    // The Portuguese interface needs no table (and none is fetched for it).
    if (p->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive))
        return pt;
    return *buscarTraducao(p->getTraducoes(), chave, pt, en);
}

// The bar's controls have fixed widths, laid out for a compact font: a text that does not
// fit gets a smaller font (down to 8 pixels) through the control's own style sheet. Returns
// the pixels the text still lacks at that size.
int ajustarFonte(QWidget* controle, const QString& texto, int largura)
{
    // A control with only an icon has no text to fit, so its style sheet stays untouched and
    // nothing is reported as lacking.
    if (texto.isEmpty())
        return 0;
    // Sizes 12, 11, 10 and 9 are measured in turn and the first that fits is kept. Size 8 is
    // accepted without a test in the loop, which is why the width is measured once more for the
    // return value.
    int tamanho = 12;
    QFont f = controle->font();
    for (; tamanho > 8; --tamanho) {
        f.setPixelSize(tamanho);
        if (QFontMetrics(f).horizontalAdvance(texto) <= largura)
            break;
    }
    f.setPixelSize(tamanho);
    // The size is added to the existing style sheet, so the colour or border has to be set before
    // this call: a later setStyleSheet would replace the whole text and lose the font size.
    controle->setStyleSheet(controle->styleSheet() + QStringLiteral(" font-size: %1px;").arg(tamanho));
    // For example, a text still 70 pixels wide at size 8 in a space of 60 returns 10; a text that
    // fits returns 0, never a negative number.
    return std::max(0, QFontMetrics(f).horizontalAdvance(texto) - largura);
}

// Width the style leaves for the text of a combo box or spin box of this geometry.
int larguraDoTexto(QWidget* controle)
{
    // Asks the style where it would draw the text, leaving out the arrow and the frame. The answer
    // follows from the control's current rectangle, so the geometry must be set before this is
    // called.
    if (auto* combo = qobject_cast<QComboBox*>(controle)) {
        QStyleOptionComboBox opcao;
        // initFrom copies the rectangle, state and font of the widget into the option; the fields
        // that belong only to a combo box or a spin box are filled in by hand.
        opcao.initFrom(combo);
        opcao.editable = false;
        return combo->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, combo).width();
    }
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(controle)) {
        QStyleOptionSpinBox opcao;
        opcao.initFrom(spin);
        // The kind of buttons decides how much room they take from the edit field, so it has to
        // match the real spin box.
        opcao.buttonSymbols = spin->buttonSymbols();
        opcao.subControls = QStyle::SC_SpinBoxEditField;
        // Two pixels are kept back from the edit field, so a value counted as fitting does not
        // touch its border.
        return spin->style()->subControlRect(QStyle::CC_SpinBox, &opcao, QStyle::SC_SpinBoxEditField, spin).width() - 2;
    }
    // Any other kind of control is taken to offer its full width to the text.
    return controle->width();
}

// A combo box or spin box placed in a bar shows `texto` whole: a smaller font (down to 8
// pixels) first, as ajustarFonte gives labels; what still does not fit is returned, the
// pixels the control must grow by.
int caberTexto(QWidget* controle, const QString& texto)
{
    return ajustarFonte(controle, texto, larguraDoTexto(controle));
}

// A spin box of a bar shows two-digit values whole (its font made smaller when needed).
void caberValores(QDoubleSpinBox* spin)
{
    // Measures the widest ordinary value instead of the current one, so the font does not depend
    // on what is shown at first. With a maximum of 300 the text measured is that of 99.99; with a
    // maximum of 50 it would be that of 50. The pixels still lacking are ignored: a spin box keeps
    // its width.
    caberTexto(spin, spin->textFromValue(std::min(spin->maximum(), 99.99)));
}

bool portugues()
{
    return CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt"));
}

} // namespace

// Puts a control at the running position posXTopo and moves that position on by avanco, which is
// the width plus the gap to the next control. The order of the calls is therefore the order on
// screen. The pin button takes 0 to 20 and advances 24, so the prefix combo starts at 24 and, with
// its advance of 69, the next control starts at 93 unless the combo had to grow.
void CFormBuilder::colocarNoTopo(QWidget* controle, int largura, int avanco)
{
    controle->setGeometry(posXTopo, 0, largura, alturaTopo);
    posXTopo += avanco;
}

// Makes a label whose width stays as given: the font may shrink, but the pixels still lacking are
// not added, unlike in comboTopo.
QLabel* CFormBuilder::rotuloTopo(const QString& texto, int largura, int avanco)
{
    auto* rotulo = new QLabel(texto, wgBarraTopo);
    rotulo->setStyleSheet(QLatin1String(estiloRotulo));
    ajustarFonte(rotulo, texto, largura);
    colocarNoTopo(rotulo, largura, avanco);
    // Qt does not show a child added to a parent that is already visible, and the study-time
    // controls are made after the window, so each one is shown explicitly.
    rotulo->show();
    return rotulo;
}

// Makes a combo box with its first entry chosen and connects nothing. Callers connect afterwards,
// so filling the list and choosing the entry run no slot.
QComboBox* CFormBuilder::comboTopo(const QString& nomeObjeto, const QStringList& itens, int largura, int avanco)
{
    auto* combo = new QComboBox(wgBarraTopo);
    combo->setObjectName(nomeObjeto);
    combo->setStyleSheet(QLatin1String(estiloCombo));
    combo->addItems(itens);
    combo->setCurrentIndex(0);
    // The first entry fits beside the drop-down arrow: a smaller font, then, when even the
    // smallest is too wide (a longer translation), a wider box, which moves the controls
    // after it.
    combo->setGeometry(posXTopo, 0, largura, alturaTopo);
    // Only the first entry is measured; longer ones further down do not widen the box. For an
    // empty list value(0) gives an empty text, and nothing is lacking.
    const int falta = caberTexto(combo, itens.value(0));
    // Width and advance grow by the same amount, so the gap stays as it was: with 68 and 69 and 5
    // pixels lacking, the box becomes 73 wide and the next control starts 74 further on.
    colocarNoTopo(combo, largura + falta, avanco + falta);
    combo->show();
    return combo;
}

// Stacks square buttons downwards, with posYToolBar as the running position, in the way
// colocarNoTopo works along the top bar. The caller keeps the returned pointer; the column owns
// the button as its parent.
QToolButton* CFormBuilder::botaoColuna(QWidget* coluna, const QString& nomeObjeto, const QString& icone,
                                       const QString& dica, const char* slot, int avanco)
{
    auto* botao = new QToolButton(coluna);
    // The object name is more than a label: salvar() reads it from sender() to learn which button
    // was pressed, so renaming a save button changes what it does.
    botao->setObjectName(nomeObjeto);
    botao->setGeometry(0, posYToolBar, tamIcone, tamIcone);
    botao->setIcon(iconeJanelaVista(icone));
    botao->setIconSize(QSize(tamIcone, tamIcone));
    botao->setToolTip(dica);
    botao->setCursor(Qt::PointingHandCursor);
    // The slot arrives as a SLOT() string and is looked up at run time, so a misspelt one is not a
    // compile error. The action runs when the button goes down, not when it is released.
    connect(botao, SIGNAL(pressed()), this, slot);
    posYToolBar += avanco;
    return botao;
}

// Builds both bars and starts the two running positions at zero, so it has to run before any other
// function that places controls. The study-time functions go on from where this one stops.
void CFormBuilder::criarToolbar(QBoxLayout* hl3d, QBoxLayout* hltopo)
{
    wgToolBar = new QWidget();
    wgToolBar->setObjectName(QStringLiteral("wgToolBar"));
    wgToolBar->setMinimumSize(tamIcone, 0);
    // 16777215 is Qt's largest widget size, so the column has a fixed width and no limit on its
    // height; the top bar below is the reverse, with a fixed height and a free width.
    wgToolBar->setMaximumSize(tamIcone, 16777215);
    wgToolBar->setStyleSheet(QLatin1String(estiloFaixa));
    posYToolBar = 0;

    wgBarraTopo = new QWidget();
    wgBarraTopo->setObjectName(QStringLiteral("wgBarraTopo"));
    wgBarraTopo->setMinimumSize(0, 21);
    wgBarraTopo->setMaximumSize(16777215, 21);
    wgBarraTopo->setStyleSheet(QLatin1String(estiloFaixa));
    posXTopo = 0;

    btnPin = new QToolButton(wgBarraTopo);
    btnPin->setObjectName(QStringLiteral("btnPin"));
    btnPin->setIcon(iconeJanelaVista(QStringLiteral(":/img/img/pin.png")));
    btnPin->setIconSize(QSize(20, 20));
    btnPin->setToolTip(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    btnPin->setCursor(Qt::PointingHandCursor);
    colocarNoTopo(btnPin, 20, 24);
    connect(btnPin, SIGNAL(pressed()), this, SLOT(modoPin()));

    // The prefix list depends on the window's name and the interface language. Its current text
    // becomes the start of the file name when salvar() runs.
    cmbPrefixo = comboTopo(QStringLiteral("cmbPrefixo"),
                           traduzirItens(LayoutJanelaVista::itensPrefixo(nome, portugues())), 68, 69);
    cmbPrefixo->setToolTip(textoIdioma(QStringLiteral("Prefixo do arquivo\n"), QStringLiteral("File Prefix\n")));

    // The window type decides which buttons exist. Members whose button is not in the list are
    // left as they were, so code using them has to allow for a window without that button.
    for (const LayoutJanelaVista::BotaoColuna& b : LayoutJanelaVista::botoesColuna(tipo)) {
        QToolButton* botao = botaoColuna(wgToolBar, b.nome, b.icone, textoIdioma(b.dicaPt, b.dicaEn), b.slot,
                                         LayoutJanelaVista::avancoColuna);
        if (b.nome == QLatin1String("btnSalvar"))
            btnSalvar = botao;
        else if (b.nome == QLatin1String("btnSalvarHD"))
            btnSalvarHD = botao;
        else if (b.nome == QLatin1String("btnPrintScreen"))
            btnPrintScreen = botao;
        else if (b.nome == QLatin1String("btnSalvaVideo"))
            btnSalvaVideo = botao;
        else if (b.nome == QLatin1String("btnExpandir"))
            btnExpandir = botao;
        else if (b.nome == QLatin1String("btnEspelhar"))
            btnEspelhar = botao;
        else if (b.nome == QLatin1String("btnFatiar3d"))
            btnFatiar3d = botao;
        else if (b.nome == QLatin1String("btnContexto"))
            btnContexto = botao;
    }

    // Both bars were made without a parent; adding them to the layouts gives them one, the widget
    // the layout is installed on, which then shows and deletes them.
    hl3d->addWidget(wgToolBar);
    hltopo->addWidget(wgBarraTopo);
}

void CFormBuilder::criarToolbar3d(QWidget* coluna)
{
    // The addresses of the button members, matched by position with the list from botoes3d(). The
    // two orders must agree, and the list may hold at most these ten entries; a new button needs
    // its member added here at the same place.
    QToolButton** membros[] = {&btn3dFrente,   &btn3dAtras,      &btn3dCima,      &btn3dAbaixo,  &btn3dEsquerda,
                               &btn3dDireita,  &btn3dEsquerda45, &btn3dDireita45, &btnRecorte3d, &btnPan3d};
    const QList<LayoutJanelaVista::BotaoColuna> botoes = LayoutJanelaVista::botoes3d();
    for (int i = 0; i < botoes.size(); ++i) {
        // posYToolBar is not reset here, so these buttons follow on from the vertical position the
        // last column button left.
        const LayoutJanelaVista::BotaoColuna& b = botoes[i];
        *membros[i] = botaoColuna(coluna, b.nome, b.icone, textoIdioma(b.dicaPt, b.dicaEn), b.slot,
                                  LayoutJanelaVista::avanco3d);
    }
}

// Adds to the top bar the controls that suit this window type, going on from the current posXTopo.
// The blocks run in screen order, so moving one moves its controls. A missing study is allowed
// for: it gives default values instead of a failure.
void CFormBuilder::criarControlesExame()
{
    using namespace LayoutJanelaVista;
    // Without a study there is no image, and the thickness below is then worked out from a spacing
    // of 1.0.
    vtkImageData* imagem = exame ? exame->getImagemAtual() : nullptr;
    const int modo = exame ? exame->modoAbertura : ModoAbertura::Volume;

    if (temEspessura(tipo)) {
        lblEspessura = rotuloTopo(textoChave(QStringLiteral("ltrEspessura"), QStringLiteral("Espessura : ")), 58, 59);
        spnThickness = new QDoubleSpinBox(wgBarraTopo);
        spnThickness->setObjectName(QStringLiteral("spnThickness"));
        spnThickness->setStyleSheet(QLatin1String(estiloSpin));
        spnThickness->setToolTip(textoIdioma(QStringLiteral("Espessura"), QStringLiteral("Thickness")));
        // The maximum comes before the value, because setValue clamps to the current range and a
        // new QDoubleSpinBox stops at 99.99.
        spnThickness->setMaximum(300);
        spnThickness->setValue(espessuraInicial(tipo, imagem ? imagem->GetSpacing()[0] : 1.0));
        // The thickness can be edited only when the study was opened as a volume; in other modes
        // the control is shown but disabled.
        spnThickness->setEnabled(modo == ModoAbertura::Volume);
        // No value signal is connected here; the window watches this control's events through its
        // own event filter instead.
        spnThickness->installEventFilter(this);
        // Placed first and measured after, because caberValores reads the room for the text from
        // the geometry.
        colocarNoTopo(spnThickness, 50, 55);
        caberValores(spnThickness);
        spnThickness->show();

        chkThicknessTodos = new QCheckBox(wgBarraTopo);
        chkThicknessTodos->setObjectName(QStringLiteral("chkThicknessTodos"));
        chkThicknessTodos->setToolTip(textoIdioma(QStringLiteral("Aplicar em todos"), QStringLiteral("Apply to all")));
        chkThicknessTodos->installEventFilter(this);
        colocarNoTopo(chkThicknessTodos, 20, 30);
        chkThicknessTodos->show();
        // clicked() comes from the user's action and not from setChecked(), so code may change the
        // box without running the slot.
        connect(chkThicknessTodos, SIGNAL(clicked()), this, SLOT(chkThicknessTodos_click()));
    }

    if (tipo == TipoVista::Transversal) {
        lblEspessuraCortes =
            rotuloTopo(textoChave(QStringLiteral("ltrEspessura"), QStringLiteral("Espessura : ")), 57, 58);
        cmbCortesEspessura = new QDoubleSpinBox(wgBarraTopo);
        cmbCortesEspessura->setObjectName(QStringLiteral("cmbCortesEspessura"));
        cmbCortesEspessura->setStyleSheet(QLatin1String(estiloSpin));
        cmbCortesEspessura->setToolTip(
            textoIdioma(QStringLiteral("Espessura dos cortes\n"), QStringLiteral("Thickness of the cross-sections")));
        cmbCortesEspessura->setSingleStep(0.25);
        // Range and decimals are Qt's defaults here, 0 to 99.99 with two places, so the quarter
        // steps show exactly: 0.25, 0.50, 0.75.
        cmbCortesEspessura->setValue(0);
        cmbCortesEspessura->installEventFilter(this);
        colocarNoTopo(cmbCortesEspessura, 68, 69);
        caberValores(cmbCortesEspessura);
        cmbCortesEspessura->show();
    }

    if (temTamanhos(tipo)) {
        lblProporcao = rotuloTopo(textoChave(QStringLiteral("ltrProporcao"), QStringLiteral("Proporção : ")), 58, 59);
        cmbTamanhos = comboTopo(QStringLiteral("cmbTamanhos"), traduzirItens(itensTamanhos(tipo)), 68, 69);
        cmbTamanhos->setToolTip(textoIdioma(QStringLiteral("Tamanho do corte\n"), QStringLiteral("Slice size")));
        // The slab type and the colour map are offered only inside the size block, so a type needs
        // both temTamanhos and temTipoSlab to get them.
        if (temTipoSlab(tipo)) {
            lblTipo = rotuloTopo(textoChave(QStringLiteral("ltrTipo"), QStringLiteral("Tipo : ")), 48, 49);
            // MIP stands at index 1 here and in criarBarraPan, but the entries after it differ
            // between the two lists, so a higher index has no common meaning.
            cmbPan = comboTopo(QStringLiteral("cmbPan"), traduzirItens({"RX", "MIP", "Sum", "Min"}), 48, 49);
            // The lambda keeps its own copy of the combo pointer, so it reads the box that sent
            // the signal even if the member is set again. The handler receives the text as
            // displayed, already translated, and not a fixed key.
            connect(cmbPan, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, c = cmbPan](int indice) { cmbPanAlteraIndex(c->itemText(indice)); });
            cmbMapCor = comboTopo(QStringLiteral("cmbMapCor"),
                                  {textoIdioma(QStringLiteral("Normal"), QStringLiteral("Default")),
                                   QStringLiteral("Color")},
                                  64, 66);
            connect(cmbMapCor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, c = cmbMapCor](int indice) { cmbMapCorAlteraIndex(c->itemText(indice)); });
        }
    }

    if (tipo == TipoVista::Vista3d) {
        // One row of the table below for the 3D window: a null icon means a button with text only,
        // and largura and avanco are the values passed to colocarNoTopo.
        struct Extra
        {
            const char* nome;
            const char* icone;
            QString texto;
            QString dica;
            int largura;
            int avanco;
            const char* slot;
        };
        // Three rows share mudaFiltro(). pressed() carries no argument, so only the sender can
        // tell these buttons apart, and their object names have to stay distinct.
        const Extra extras[] = {
            {"btnFiltroPrev", ":/img/img/setaesqb.png", QString(),
             textoIdioma(QStringLiteral("Filtro Anterior"), QStringLiteral("Former filter")), 20, 24, SLOT(mudaFiltro())},
            {"btnFiltroNext", ":/img/img/setadirb.png", QString(),
             textoIdioma(QString::fromUtf8(u8"Próximo Filtro"), QStringLiteral("Next Filter")), 20, 32, SLOT(mudaFiltro())},
            {"btnAlternaVol", nullptr, QStringLiteral("Vol 1/2"),
             textoIdioma(QStringLiteral("Alternar entre Volumes"), QStringLiteral("Alternate between volumes")), 34,
             38, SLOT(alternarVolume())},
            {"btnFiltroGaleria", nullptr, textoIdioma(QStringLiteral("Galeria"), QStringLiteral("Gallery")),
             textoIdioma(QStringLiteral("Galeria de filtros"), QStringLiteral("3D filter gallery")), 60, 64,
             SLOT(mudaFiltro())},
            {"btnCursor3d", nullptr, QStringLiteral("Cursor"),
             textoIdioma(QStringLiteral("Mostra cursor 3d"), QStringLiteral("show 3d cursor")), 34, 38,
             SLOT(ligaCursor())},
        };
        // The pointers are not kept in members; the buttons belong to wgBarraTopo and can be
        // reached through their object names.
        for (const Extra& e : extras) {
            auto* botao = new QToolButton(wgBarraTopo);
            botao->setObjectName(QLatin1String(e.nome));
            if (e.icone) {
                botao->setIcon(iconeJanelaVista(QLatin1String(e.icone)));
                botao->setIconSize(QSize(10, 10));
            }
            botao->setText(e.texto);
            // Six pixels are held back for the button's frame: the 60-pixel gallery button leaves
            // 54 for its text. The return value is not used, so the button does not grow.
            ajustarFonte(botao, e.texto, e.largura - 6);
            botao->setToolTip(e.dica);
            botao->setCursor(Qt::PointingHandCursor);
            colocarNoTopo(botao, e.largura, e.avanco);
            botao->show();
            connect(botao, SIGNAL(pressed()), this, e.slot);
        }
    }

    if (temAlturaPan(tipo)) {
        rotuloTopo(textoIdioma(QStringLiteral("Altura : "), QStringLiteral("Height:")), 48, 49);
        cmbAlturaPan = comboTopo(QStringLiteral("cmbAlturaPan"), traduzirItens(itensAlturaPan()), 48, 49);
        // The index is chosen before the connection: the study's first height runs no slot.
        cmbAlturaPan->setCurrentIndex(indiceAlturaPan(exame ? exame->limites[5] : 0.0));
        connect(cmbAlturaPan, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, c = cmbAlturaPan](int indice) { cmbAlturaPanAlteraIndex(c->itemText(indice)); });
    }
}

// Adds the panoramic window's controls at the current posXTopo: the kind of projection and whether
// the midline can be moved.
void CFormBuilder::criarBarraPan(QWidget* barra)
{
    (void)barra;   // always the top bar
    rotuloTopo(textoChave(QStringLiteral("ltrTipo"), QStringLiteral("Tipo : ")), 48, 49);
    // gravarCaptura takes index 1 of this combo to mean MIP when it names the picture copies, so
    // the order of the entries must be kept.
    cmbPan = comboTopo(QStringLiteral("cmbPan"), traduzirItens({"RX", "MIP", "Volume"}), 48, 49);
    connect(cmbPan, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbPan](int indice) { cmbPanAlteraIndex(c->itemText(indice)); });
    rotuloTopo(textoIdioma(QStringLiteral("Linha Média : "), QStringLiteral("Midline :")), 68, 69);
    cmbTravarPan = comboTopo(QStringLiteral("cmbTravarPan "),
                             {textoIdioma(QStringLiteral("Móvel"), QStringLiteral("Movable")),
                              textoIdioma(traduzirItem(QStringLiteral("Fixa")), QStringLiteral("Fixed"))},
                             58, 59);
    cmbTravarPan->setToolTip(
        textoIdioma(QStringLiteral("Linha média da panorâmica\n"), QStringLiteral("Midline of the panoramic")));
    // toggleTravar receives the displayed text, which depends on the language; a change to the two
    // wordings above has to be matched where the text is compared.
    connect(cmbTravarPan, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTravarPan](int indice) { toggleTravar(c->itemText(indice)); });
}

// Adds the cross-section window's controls from left to right. The grid, the kind shown and the
// direction all report to geraCortesPan, each with only its displayed text.
void CFormBuilder::criarBarraCortes(QWidget* barra)
{
    (void)barra;   // always the top bar
    // Settings shared by the two visible spin boxes. The value is set before the event filter is
    // installed, and the box is placed before its text is measured.
    auto spin = [this](QDoubleSpinBox* s, const QString& nomeObjeto, const QString& dica) {
        s->setObjectName(nomeObjeto);
        s->setStyleSheet(QLatin1String(estiloSpin));
        s->setToolTip(dica);
        s->setValue(1);
        s->installEventFilter(this);
        colocarNoTopo(s, 42, 53);
        caberValores(s);
        s->show();
    };

    rotuloTopo(textoIdioma(QStringLiteral("Dimensões : "), QStringLiteral("Dimensions :")), 58, 59);
    cmbCortesRelacao = comboTopo(QStringLiteral("cmbCortesRelacao"),
                                 traduzirItens(LayoutJanelaVista::itensCortesRelacao()), 68, 69);
    cmbCortesRelacao->setToolTip(textoIdioma(QStringLiteral("Matriz\n"), QStringLiteral("Matrix\n")));
    // The second entry is the starting choice. It is set before the connection, so geraCortesPan
    // does not run while the rest of the bar is still missing.
    cmbCortesRelacao->setCurrentIndex(1);
    connect(cmbCortesRelacao, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbCortesRelacao](int indice) { geraCortesPan(c->itemText(indice)); });

    rotuloTopo(textoIdioma(QStringLiteral("Passo : "), QStringLiteral("Spc :")), 55, 56);
    cmbPasso = new QDoubleSpinBox(wgBarraTopo);
    spin(cmbPasso, QStringLiteral("cmbPasso"),
         textoIdioma(QStringLiteral("Passo em mm\nNormal 1 em 1 mm\nPara Relatorio analitico use 2 em 2mm\n"),
                     QStringLiteral("Spacing in mm\nDefault 1mm\nFor an analytic report select 2mm")));

    rotuloTopo(textoIdioma(QStringLiteral("Exibir : "), QStringLiteral("Display : ")), 48, 49);
    cmbTipos = comboTopo(QStringLiteral("cmbTipos"),
                         {textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")),
                          textoIdioma(QStringLiteral("Selecionados"), QStringLiteral("Selected"))},
                         78, 79);
    cmbTipos->setToolTip(textoIdioma(QStringLiteral("Tipo\n"), QStringLiteral("Type\n")));
    connect(cmbTipos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbTipos](int indice) { geraCortesPan(c->itemText(indice)); });
    cmbDirecao = comboTopo(QStringLiteral("cmbDirecao"),
                           {textoIdioma(QStringLiteral("Obliquo"), QStringLiteral("Oblique")),
                            textoIdioma(QStringLiteral("Axiais"), QStringLiteral("Axial")), QStringLiteral("ATM")},
                           78, 79);
    cmbDirecao->setToolTip(textoIdioma(QStringLiteral("Direcao\n"), QStringLiteral("Direction\n")));
    connect(cmbDirecao, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = cmbDirecao](int indice) { geraCortesPan(c->itemText(indice)); });

    rotuloTopo(textoChave(QStringLiteral("ltrPaginas"), textoIdioma(QStringLiteral("Páginas : "), QStringLiteral("Pages :"))),
               55, 56);
    // gravarCaptura reads this as the number of pages to save, cut to a whole number; the starting
    // value of 1 saves a single page.
    spnPaginas = new QDoubleSpinBox(wgBarraTopo);
    spin(spnPaginas, QStringLiteral("spnPaginas"),
         textoIdioma(QStringLiteral("N.o Paginas\nSalva os cortes mostrados e reposiciona para proxima\nSalvando em "
                                    "sequencia\n"),
                     QStringLiteral("Page #\nSave the shown slices and move to next\nthen Save\n")));

    QLabel* rotuloPular = rotuloTopo(
        textoChave(QStringLiteral("ltrQtdPular"),
                   textoIdioma(QStringLiteral("Espaço Pag 1 : "), QStringLiteral("Space Page 1 :"))),
        55, 56);
    // rotuloTopo shows what it makes, so the label has to be hidden afterwards. The hidden label
    // and spin box still move posXTopo by 56 and 53, which keeps 109 pixels of the bar empty.
    rotuloPular->hide();
    spnQtdPularNaPrimeira = new QSpinBox(wgBarraTopo);
    spnQtdPularNaPrimeira->setObjectName(QStringLiteral("spnQtdPularNaPrimeira"));
    spnQtdPularNaPrimeira->setToolTip(textoIdioma(
        QStringLiteral("Primeira pagina\nQuantidade de cortes a menos na primeira pagina para \nreservar espaco "
                       "para a pan"),
        QStringLiteral("First page\nAmount of slices supressed to\nreserve room for the panoramic\n")));
    spnQtdPularNaPrimeira->installEventFilter(this);
    colocarNoTopo(spnQtdPularNaPrimeira, 42, 53);
    spnQtdPularNaPrimeira->hide();
}
