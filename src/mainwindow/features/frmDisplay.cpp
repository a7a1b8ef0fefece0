/*
 * Edits the display profile of the open study and the list of toolbar buttons. The profile record
 * sits between file and controls: escolherPerfil reads the chosen file into it, carregarPerfil
 * copies it to the controls, aplicar copies the controls back and renders, and salvarPerfil writes
 * it to disk. While the controls are being filled, "carregando" holds slider signals back so that
 * a half-filled form is not applied. The toolbar list goes its own way, as text in the settings
 * under the name of a scheme. The remaining buttons act directly on the study's views.
 */
#include "frmDisplay.h"
#include "ui_frmDisplay.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "IEventListener.h"
#include "ListarArquivos.h"
#include "NomeArquivoUsuario.h"
#include "Perguntador.h"
#include "ResolvedorCaminho.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVolume3d.h"

#include <QCloseEvent>
#include <QFile>
#include <QPushButton>

#include <algorithm>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

namespace {

// One toolbar entry: posicao is both the index into "flags" and the number stored in the settings,
// so it must not change for an existing entry, while the row in the list may.
struct ItemControle
{
    int posicao;
    const char* en;
    const char* pt;
};

// The Customize list, in list order.
const ItemControle kControles[] = {
    {1, "Export", "Exportar"},
    {2, "Print", "Imprimir"},
    {3, "3d+MPR", "3d+MPR"},
    {4, "Axial Slicing", "Fatiar Axial"},
    {5, "Add Position", "Adicionar Posicao"},
    {6, "Capture visible ones", "Capturar visiveis"},
    {7, "Capture together", "Capturar Juntas"},
    {8, "Screen recorder", "Gravar tela"},
    {9, "Oblique shortcut", "Atalho obliquo"},
    {10, "Right panel button", "Botao Painel Direito"},
    {23, "Annotation", "Anotacoes"},
    {11, "Landmark button", "Marcar Ponto"},
    {12, "Text Tool", "Ferramenta Texto"},
    {13, "Measurement tool", "Ferramenta Medir"},
    {14, "Arrows tool", "Ferramenta Seta"},
    {15, "Line tool", "Ferramenta Linha"},
    {16, "Curve tool", "Ferramenta Curva"},
    {17, "Drag", "Arrastar"},
    {18, "Window Level", "Window Level"},
    {19, "Planes", "Rastreamento"},
    {20, "Angulate volume", "Angular volume"},
    {21, "2d Filters button", "Botao Filtros 2d"},
    {22, "Realistic", "Realistic"},
    {24, "Capture", "Capturar"},
    {25, "Capture UHD", "Capturar UHD"},
    {26, "Capture Screen", "Capturar Tela"},
    {27, "Expand", "Expandir"},
    {28, "Positions", "Posicoes"},
    {29, "Positions 45", "Posicoes 45"},
    {30, "3d clipping", "Recorte 3d"},
    {31, "3d Pan", "Pan 3d"},
    {32, "Float window button", "Fixar janela"},
    {33, "Thickness", "Espessura"},
    {34, "Proportion", "Proporcao"},
    {35, "Image Type", "Tipo de imagem"},
    {36, "Color Map", "Mapa de cor"},
    {37, "Mirror", "Espelhar"},
    {38, "Slice 3d", "Fatiar 3d"},
};

// The entry that switches the annotation tools as a group. It stands in row 10 of the list, which
// makes rows 11 to 16 hold the positions 11 to 16 that highlightChecked relies on; an entry
// inserted before them breaks this.
constexpr int kPosicaoAnotacoes = 23;

// The settings keep a check box as "S" or "N"; carregarPerfil compares with the same letters.
QString simNao(bool marcado)
{
    return marcado ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

frmDisplay::frmDisplay(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::frmDisplay>())
{
    CParametros* p = CParametros::getInstancia();
    ui->setupUi(this);

    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The bottom row of buttons takes the widths its texts need with this platform's fonts
    // and style sheet (the form's fixed widths cut "Fechar" and "Novo Perfil"); the window
    // widens to hold the row.
    int x = ui->btnCancelar->x();
    // Each button starts where the previous one ends plus 2 pixels, and is never made narrower
    // than in the form. With x = 10, a form width of 75 and a hint of 90, the button gets 90 and
    // the next one starts at 102.
    for (QPushButton* b : {ui->btnCancelar, ui->btnSalvarComo, ui->btnSalvarPerfil, ui->btnExcluir}) {
        b->ensurePolished();
        const int largura = std::max(b->width(), b->sizeHint().width());
        b->setGeometry(x, b->y(), largura, b->height());
        x += largura + 2;
    }
    if (x > width())
        resize(x, height());

    // Default place: the right and bottom edges 20 pixels inside the parent's.
    QRect r(0, 0, width(), height());
    // For a parent of 1920 x 1080 at the origin and a window of 300 x 600, the corner lands at
    // 1600, 460.
    if (QWidget* pai = parentWidget()) {
        const QRect g = pai->geometry();
        r.moveTo(g.x() + g.width() - r.width() - 20, g.y() + g.height() - r.height() - 20);
    }
    setGeometry(r);
    // Comes after the default place, so that a place stored by closeEvent under the same key can
    // replace it.
    p->restaurarJanela(QStringLiteral("display"), &r, this);

    // The boxes that take effect at once. A new profile option needs its box here, a line in
    // carregarPerfil and one in aplicar; if the line in aplicar is missing, the user's choice does
    // not reach the record.
    const QList<QCheckBox*> caixas = {
        ui->chkMedidas,          ui->chkRegua,          ui->chkCurvaObq,          ui->chkGuias,
        ui->chkNumero,           ui->chkBorda,          ui->chkDegrade,           ui->chkReferencia,
        ui->chkLegenda,          ui->chkLinhaH,         ui->chkSelecao,           ui->chkLinhaV,
        ui->chkGrades,           ui->chkGuiasAngulo,    ui->chkOcultarMPRSalvar,  ui->chkOcultarBordaSalvar,
        ui->chkCanalMandibular,  ui->chkReguaMM,        ui->chkMPRPequena,        ui->chkGuiasFina,
        ui->chkSalvarAnotacaoSep, ui->chkCanalTransp,   ui->chkPontinho,          ui->chkPosicaoCirculo,
        ui->chkPosicaoLinhas,    ui->chkCortarPorCor,   ui->chkIgnorarRecorte};
    // clicked is sent for user actions and not by setChecked, so carregarPerfil can fill the boxes
    // without triggering aplicar.
    for (QCheckBox* c : caixas)
        connect(c, &QCheckBox::clicked, this, &frmDisplay::aplicar);
    connect(ui->btnAplicar, &QPushButton::clicked, this, &frmDisplay::aplicar3d);
    connect(ui->btnAplicar_2d, &QPushButton::clicked, this, &frmDisplay::aplicar2d);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &frmDisplay::cancelar);
    connect(ui->btnSalvarComo, &QPushButton::clicked, this, &frmDisplay::novoPerfil);
    connect(ui->btnSalvarPerfil, &QPushButton::clicked, this, &frmDisplay::salvarPerfil);
    connect(ui->btnExcluir, &QPushButton::clicked, this, &frmDisplay::excluirPerfil);
    connect(ui->btnFundo2d, &QPushButton::clicked, this, &frmDisplay::setFundo2d);
    connect(ui->btnFundo3d, &QPushButton::clicked, this, &frmDisplay::setFundo3d);
    connect(ui->btnOrientacao, &QPushButton::clicked, this, &frmDisplay::setOrientacao);
    connect(ui->btnLogo, &QPushButton::clicked, this, &frmDisplay::ligaLogomarca);
    connect(ui->sldTamEsfera, &QSlider::valueChanged, this, &frmDisplay::setTamanhoEsfera);
    connect(ui->btnCorFerramenta, &QPushButton::clicked, this, &frmDisplay::setCorFerramenta);
    connect(ui->btnStereo, &QPushButton::clicked, this, &frmDisplay::toggleStereo);
    connect(ui->btnCorEsfera, &QPushButton::clicked, this, &frmDisplay::btnCorEsferaClick);
    connect(ui->sbEspCap, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &frmDisplay::alteraEspCap);
    // These two sliders just update their labels; their values are used when aplicar3d runs.
    connect(ui->sldReducaoRuido, &QSlider::valueChanged, ui->lblRuido, QOverload<int>::of(&QLabel::setNum));
    connect(ui->sldGaussian, &QSlider::valueChanged, ui->lblSuavizacao, QOverload<int>::of(&QLabel::setNum));
    ui->cmbTipoFatiar->setItemText(0, textoIdioma(QStringLiteral("No Inicio"), QStringLiteral("Beginning")));
    ui->cmbTipoFatiar->setItemText(1, textoIdioma(QStringLiteral("No meio"), QStringLiteral("In the middle")));
    // The row's text, as the text overload Qt deprecates gave it.
    connect(ui->cmbTipoFatiar, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int indice) { trocaFatiar(ui->cmbTipoFatiar->itemText(indice)); });

    // Profiles: the ".shw" files lying directly in the data folder.
    CPerfilExibicao* atual = perfil();
    const QString pastaDados = p->caminhoDados(QString());
    ui->cmbJanela->clear();
    for (const QString& nome : listarArquivosRecursivo(pastaDados, QStringLiteral("*.shw"), false)) {
        // The row shows the name in lower case without its ending, "Design.shw" becoming "design",
        // and keeps the listed name as item data.
        QString texto = nome.toLower();
        if (texto.endsWith(QLatin1String(".shw")))
            texto.chop(4);
        ui->cmbJanela->addItem(texto, nome);
        // A negative index means that no profile has been chosen for this study yet; the first one
        // whose name starts with "design" is taken.
        if (atual && atual->indicePerfil < 0 && texto.startsWith(QLatin1String("design")))
            atual->indicePerfil = ui->cmbJanela->count() - 1;
    }
    if (ui->cmbJanela->count() == 0) {
        ui->cmbJanela->addItem(QStringLiteral("Design"), QStringLiteral("Design.shw"));
        // The record's initial values.
        CPerfilExibicao padrao;
        // Writes a file for the row just added, so that the profile can be read like the others.
        if (!padrao.salvarArquivo(p->caminhoDados(QStringLiteral("Design.shw"))))
            p->gravarLog(QStringLiteral("Display profile not written: ") + p->caminhoDados(QStringLiteral("Design.shw")));
    }
    // The index was remembered from an earlier window, and the list may have become shorter since.
    if (atual && atual->indicePerfil >= 0 && atual->indicePerfil < ui->cmbJanela->count())
        ui->cmbJanela->setCurrentIndex(atual->indicePerfil);

    if (atual)
        carregarPerfil(atual);
    // Called directly because the combo box is not connected yet. Connecting it earlier would load
    // a profile for each change made while the list is built.
    escolherPerfil();

    ui->chkLinhaH->hide();
    // From here on, a change of the current row loads that row's profile, including changes made
    // by novoPerfil and excluirPerfil.
    connect(ui->cmbJanela, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &frmDisplay::selecionaJanela);

    ui->chkPosicaoLinhas->setText(textoIdioma(QStringLiteral("Com Linhas"), QStringLiteral("With Lines")));
    ui->chkPosicaoCirculo->setText(textoIdioma(QStringLiteral("Posição MPR"), QStringLiteral("MPR Position")));
    ui->btnCorEsfera->setText(textoIdioma(QStringLiteral("Cor Esfera"), QStringLiteral("Sphere Color")));
    p->traduzirControles(this);
    // The schemes keep their stored names (the settings' keys); the list shows them in the
    // interface's language.
    const QStringList esquemasIngles{QStringLiteral("General"), QStringLiteral("Basic"), QStringLiteral("Minimal")};
    for (int i = 0; i < ui->cmbEsquemas->count(); ++i) {
        const QString nome = ui->cmbEsquemas->itemText(i);
        // highlightChecked reads this data to build the settings key, so the key stays the same
        // when the interface language changes.
        ui->cmbEsquemas->setItemData(i, nome);
        // Schemes beyond the three known names keep the text of the form.
        if (i < esquemasIngles.size())
            ui->cmbEsquemas->setItemText(i, textoIdioma(nome, esquemasIngles.at(i)));
    }
    ui->tabWidget->setTabText(0, textoIdioma(QStringLiteral("Padrao"), QStringLiteral("Default")));
    ui->tabWidget->setTabText(1, QStringLiteral("3d"));
    setWindowTitle(*p->traduzir(QStringLiteral("Exibir"), QStringLiteral("Display.title"), QString()));

    ui->sbEspCap->setValue(p->espCaptura);
    if (atual) {
        ui->lblFonteCorte->setText(QString::number(atual->fonteCortes, 'g', 6));
        ui->lblDistCentro->setText(QString::number(atual->distanciaCentro));
    }
    ui->chkCanalTransp->setToolTip(textoIdioma(QStringLiteral("Canal Transparente"), QStringLiteral("Transparent Canal")));

    montarListaControles();
    // Connected once the list is complete; from then on a changed entry stores the toolbar.
    connect(ui->lstControles, &QListWidget::itemChanged, this, &frmDisplay::highlightChecked);

    // A missing or unreadable setting converts to 0 and falls under the same test as a value below
    // 1, giving 6 for the font and 35 for the distance.
    const int fonteEndo = p->lerValor(QStringLiteral("FonteEndo")).toInt();
    ui->spnFonteEndo->setValue(fonteEndo < 1 ? 6 : fonteEndo);
    const int distanciaEndo = p->lerValor(QStringLiteral("DistanciaEndo")).toInt();
    ui->spnDistanciaEndo->setValue(distanciaEndo < 1 ? 35 : distanciaEndo);

    // Connected last, so the values set in this constructor do not reach setZoomFonte and start an
    // aplicar.
    connect(ui->sldFonte, &QSlider::valueChanged, this, &frmDisplay::setZoomFonte);
    connect(ui->sldDistancia, &QSlider::valueChanged, this, &frmDisplay::setZoomFonte);
    connect(ui->spnFonteEndo, QOverload<int>::of(&QSpinBox::valueChanged), this, &frmDisplay::setZoomFonte);
    connect(ui->spnDistanciaEndo, QOverload<int>::of(&QSpinBox::valueChanged), this, &frmDisplay::setZoomFonte);
}

frmDisplay::~frmDisplay() = default;

// Fetched from the current study at each call, because another study may be opened while this
// window stays up. Null without a study, which the callers check.
CPerfilExibicao* frmDisplay::perfil() const
{
    return controle() ? controle()->perfilExibicao : nullptr;
}

CControleExame* frmDisplay::controle() const
{
    return CParametros::getInstancia()->controleExame;
}

// A position outside the array counts as switched off.
int frmDisplay::flag(int posicao) const
{
    return posicao >= 0 && posicao < TAMANHO_FLAGS ? flags[posicao] : 0;
}

void frmDisplay::carregarPerfil(CPerfilExibicao* p)
{
    if (!p)
        return;
    // Without this flag the font slider's signal would run aplicar while the distance slider still
    // showed the previous profile, and that old distance would be written into the record.
    carregando = true;
    aplicarPendente = false;
    ui->chkMedidas->setChecked(p->medidas);
    ui->chkRegua->setChecked(p->regua);
    ui->chkCurvaObq->setChecked(p->curvaObq);
    ui->chkGuias->setChecked(p->guias);
    ui->chkNumero->setChecked(p->numero);
    ui->chkBorda->setChecked(p->borda);
    ui->chkDegrade->setChecked(p->degrade);
    ui->chkReferencia->setChecked(p->referencia);
    ui->chkLegenda->setChecked(p->legenda);
    ui->chkLinhaH->setChecked(p->linhaH);
    ui->chkSelecao->setChecked(p->selecao);
    ui->chkLinhaV->setChecked(p->linhaV);
    ui->chkGrades->setChecked(p->grades);
    ui->chkGuiasAngulo->setChecked(p->guiasAngulo);
    ui->chkOcultarMPRSalvar->setChecked(p->ocultarMPRSalvar);
    ui->chkOcultarBordaSalvar->setChecked(p->ocultarBordaSalvar);
    ui->chkCanalMandibular->setChecked(p->canalMandibular);
    ui->chkReguaMM->setChecked(p->reguaMM);
    ui->chkMPRPequena->setChecked(p->mprPequena);
    ui->chkGuiasFina->setChecked(p->guiasFinas);
    ui->chkSalvarAnotacaoSep->setChecked(p->salvarAnotacaoSep);
    ui->chkCanalTransp->setChecked(p->canalTransp);
    ui->chkPontinho->setChecked(p->pontinho);
    ui->chkPosicaoCirculo->setChecked(p->posicaoCirculo);
    // The slider works in hundredths, so a factor of 1.25 becomes 125, and aplicar divides by 100
    // again.
    ui->sldFonte->setValue(int(p->fonteCortes * 100));
    ui->sldDistancia->setValue(p->distanciaCentro);
    CParametros* parametros = CParametros::getInstancia();
    // The two settings have opposite defaults: with nothing stored, cutting by colour is on and
    // ignoring the crop is off.
    ui->chkCortarPorCor->setChecked(parametros->lerValor(QStringLiteral("cortarPorCor")) != QLatin1String("N"));
    ui->chkIgnorarRecorte->setChecked(parametros->lerValor(QStringLiteral("ignorarRecorte")) == QLatin1String("S"));
    carregando = false;
    // A slider moved by the filling applies once, after every control holds the profile.
    if (aplicarPendente) {
        // Cleared before the call, so one filling leads to one aplicar. That call also brings the
        // record in line with the sliders where their range or whole steps changed a value.
        aplicarPendente = false;
        aplicar();
    }
}

QString frmDisplay::arquivoPerfilAtual() const
{
    // The path comes from the text shown in the current row, with the ending put back: "design"
    // becomes "design.shw" in the data folder. Whoever calls this must do so while the row in
    // question is still the current one.
    return ResolvedorCaminho::resolver(
        CParametros::getInstancia()->caminhoDados(ui->cmbJanela->currentText() + QStringLiteral(".shw")));
}

void frmDisplay::mostrarObliquo(bool mostrar)
{
    if (!controle() || !controle()->conjuntoCortes)
        return;
    if (mostrar)
        controle()->conjuntoCortes->mostrarElementoObliquo();
    else
        controle()->conjuntoCortes->ocultarElementoObliquo();
}

// Changes the renderer without drawing; the callers render afterwards through renderizarTudo.
void frmDisplay::ligarDegrade(bool ligar)
{
    if (controle() && controle()->volume3d && controle()->volume3d->renderer)
        controle()->volume3d->renderer->SetGradientBackground(ligar);
}

void frmDisplay::renderizarTudo()
{
    if (!controle())
        return;
    controle()->renderizar3d();
    if (controle()->conjuntoCortes)
        controle()->conjuntoCortes->renderizarTodos();
}

void frmDisplay::escolherPerfil()
{
    CPerfilExibicao* p = perfil();
    if (!p)
        return;
    // With no current row there is no file to read, and the record is shown as it stands.
    if (ui->cmbJanela->currentIndex() >= 0)
        p->lerArquivo(arquivoPerfilAtual());
    // The controls are filled first because the next two lines take the oblique line and the
    // gradient from the check boxes. A single render at the end then shows the whole profile.
    carregarPerfil(p);
    mostrarObliquo(ui->chkCurvaObq->isChecked());
    ligarDegrade(ui->chkDegrade->isChecked());
    renderizarTudo();
}

void frmDisplay::selecionaJanela(int j)
{
    (void)j;
    // The row number is not needed: the combo box already has the new row when this signal
    // arrives.
    escolherPerfil();
}

void frmDisplay::aplicar()
{
    // Without a study there is no record to fill, and the settings below are left alone too.
    CPerfilExibicao* p = perfil();
    if (!p)
        return;
    p->regua = ui->chkRegua->isChecked();
    p->linhaH = ui->chkLinhaH->isChecked();
    p->linhaV = ui->chkLinhaV->isChecked();
    p->reguaMM = ui->chkReguaMM->isChecked();
    p->referencia = ui->chkReferencia->isChecked();
    p->legenda = ui->chkLegenda->isChecked();
    p->numero = ui->chkNumero->isChecked();
    p->guias = ui->chkGuias->isChecked();
    p->mprPequena = ui->chkMPRPequena->isChecked();
    p->borda = ui->chkBorda->isChecked();
    p->selecao = ui->chkSelecao->isChecked();
    p->medidas = ui->chkMedidas->isChecked();
    p->grades = ui->chkGrades->isChecked();
    p->canalMandibular = ui->chkCanalMandibular->isChecked();
    p->canalTransp = ui->chkCanalTransp->isChecked();
    p->guiasAngulo = ui->chkGuiasAngulo->isChecked();
    p->guiasFinas = ui->chkGuiasFina->isChecked();
    p->pontinho = ui->chkPontinho->isChecked();
    p->ocultarMPRSalvar = ui->chkOcultarMPRSalvar->isChecked();
    p->ocultarBordaSalvar = ui->chkOcultarBordaSalvar->isChecked();
    p->posicaoCirculo = ui->chkPosicaoCirculo->isChecked();
    p->salvarAnotacaoSep = ui->chkSalvarAnotacaoSep->isChecked();
    // The lines of the 3-D cursor have no field in the record; their check box is read here and
    // passed on directly, so they are not part of a saved profile.
    if (controle())
        controle()->ligarCursor3d(p->posicaoCirculo, ui->chkPosicaoLinhas->isChecked());

    p->curvaObq = ui->chkCurvaObq->isChecked();
    mostrarObliquo(p->curvaObq);

    p->degrade = ui->chkDegrade->isChecked();
    ligarDegrade(p->degrade);

    // Remembered in the study's record, so that a window built later starts on the same row.
    p->indicePerfil = ui->cmbJanela->currentIndex();
    p->fonteCortes = ui->sldFonte->value() / 100.0;
    p->distanciaCentro = ui->sldDistancia->value();
    ui->lblFonteCorte->setText(QString::number(p->fonteCortes, 'g', 6));
    ui->lblDistCentro->setText(QString::number(p->distanciaCentro));

    CParametros* parametros = CParametros::getInstancia();
    // These four values live in the program settings and not in the profile, so they stay the same
    // when another profile is chosen.
    parametros->gravarValor(QStringLiteral("cortarPorCor"), simNao(ui->chkCortarPorCor->isChecked()), false);
    parametros->gravarValor(QStringLiteral("ignorarRecorte"), simNao(ui->chkIgnorarRecorte->isChecked()), false);
    parametros->gravarValor(QStringLiteral("FonteEndo"), QString::number(ui->spnFonteEndo->value()), true);
    parametros->gravarValor(QStringLiteral("DistanciaEndo"), QString::number(ui->spnDistanciaEndo->value()), true);

    renderizarTudo();
}

void frmDisplay::aplicar3d()
{
    if (!controle())
        return;
    const int n = ui->sldReducaoRuido->value();
    const int g = ui->sldGaussian->value();
    // The volume is rebuilt only when both sliders are off zero. A higher noise setting gives a
    // lower first argument, and the smoothing is in tenths: 3 and 5 give 50 and 0.5.
    if (n != 0 && g != 0 && controle()->volume3d)
        controle()->volume3d->reconstruirVolume((8 - n) * 10, g / 10.0);
    // Runs whether or not the volume was rebuilt, so the button can be used for turning the camera
    // alone. The third angle is passed with its sign reversed.
    controle()->girarCamera3d(ui->spbHoriz->value(), ui->spbVert->value(), -ui->spbEixo->value());
    controle()->renderizar3d();
}

void frmDisplay::aplicar2d() {}

void frmDisplay::cancelar()
{
    close();
}

void frmDisplay::novoPerfil()
{
    bool ok = false;
    const QString nome =
        Perguntador::atual()->texto(this, QStringLiteral("Adicionar Perfil"), QStringLiteral("Nome :"), QString(), &ok);
    // A cancelled question and an empty name both leave the list as it is.
    if (!ok || nome.isEmpty())
        return;
    // The name becomes a file name in the data folder: no folder separator or "..".
    if (!nomeArquivoValido(nome)) {
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("Nome inválido: %1"), QStringLiteral("Invalid name: %1"))
                                        .arg(nome));
        return;
    }
    // Adds a row and no file; the file is written by salvarPerfil.
    ui->cmbJanela->addItem(nome, nome);
    // Making the row current runs selecionaJanela, so the profile is loaded before aplicar below
    // takes over the controls.
    ui->cmbJanela->setCurrentIndex(ui->cmbJanela->count() - 1);
    aplicar();
}

void frmDisplay::salvarPerfil()
{
    CPerfilExibicao* p = perfil();
    if (!p || ui->cmbJanela->currentIndex() < 0)
        return;
    // What gets written is the record, not the controls; aplicar has already carried the user's
    // changes into it.
    const QString arquivo = arquivoPerfilAtual();
    if (!p->salvarArquivo(arquivo)) {
        CParametros::getInstancia()->gravarLog(QStringLiteral("Display profile not written: ") + arquivo);
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("O perfil de exibição não foi gravado em %1."),
                                                QStringLiteral("The display profile was not written to %1."))
                                        .arg(arquivo));
    }
    // These settings are stored even when the profile file could not be written, as they do not
    // belong to it.
    CParametros* parametros = CParametros::getInstancia();
    parametros->gravarValor(QStringLiteral("FonteEndo"), QString::number(ui->spnFonteEndo->value()), true);
    parametros->gravarValor(QStringLiteral("DistanciaEndo"), QString::number(ui->spnDistanciaEndo->value()), true);
}

void frmDisplay::excluirPerfil()
{
    const int indice = ui->cmbJanela->currentIndex();
    if (indice < 0)
        return;
    // The file has to go before the row: removing the row changes the current one, and the path
    // would then be that of another profile.
    QFile::remove(arquivoPerfilAtual());
    ui->cmbJanela->removeItem(indice);
}

void frmDisplay::setFundo2d()
{
    const QColor cor = Perguntador::atual()->cor(this, Qt::black, QString());
    // An invalid colour means that the user cancelled the choice.
    if (!cor.isValid() || !controle() || !controle()->conjuntoCortes)
        return;
    // The slices take each component from 0 to 1, so 128 becomes about 0.5.
    controle()->conjuntoCortes->setCorFundo(cor.red() / 255.0, cor.green() / 255.0, cor.blue() / 255.0);
}

void frmDisplay::setFundo3d()
{
    const QColor cor = Perguntador::atual()->cor(this, Qt::black, QString());
    if (!cor.isValid() || !controle() || !controle()->volume3d)
        return;
    // The 3-D view's method takes the components as 0 to 255, unlike the one for the slices.
    controle()->volume3d->setCorFundo(cor.red(), cor.green(), cor.blue());
    controle()->renderizar3d();
}

void frmDisplay::setOrientacao()
{
    if (!controle() || !controle()->volume3d)
        return;
    // Switches to the other state at each press, so the window need not remember whether the cube
    // is shown.
    controle()->volume3d->alternarCuboOrientacao();
    controle()->renderizar3d();
}

void frmDisplay::ligaLogomarca()
{
    if (!controle() || !controle()->volume3d)
        return;
    controle()->volume3d->ligarLogomarca();
    controle()->renderizar3d();
}

void frmDisplay::setZoomFonte(int valor)
{
    (void)valor;
    // Called while carregarPerfil is filling the form: the change is noted and applied once at the
    // end. The number passed in is ignored, since the two sliders and two spin boxes share this
    // slot and aplicar reads them itself.
    if (carregando) {
        aplicarPendente = true;
        return;
    }
    aplicar();
}

void frmDisplay::setTamanhoEsfera(int valor)
{
    if (!controle() || !controle()->esferaCursor)
        return;
    // The slider counts hundredths, so 250 gives a radius of 2.5.
    controle()->esferaCursor->SetRadius(valor / 100.0);
    // 20 steps around and 20 from pole to pole set how round the sphere looks, whatever its
    // radius.
    controle()->esferaCursor->SetThetaResolution(20);
    controle()->esferaCursor->SetPhiResolution(20);
    controle()->renderizar3d();
}

void frmDisplay::setCorFerramenta()
{
    const QColor cor = Perguntador::atual()->cor(this, Qt::white, QString());
    if (!cor.isValid() || !controle())
        return;
    // Packs the colour as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000, or 16744448.
    const int rgb = (cor.red() << 16) | (cor.green() << 8) | cor.blue();
    if (controle()->conjuntoCortes && controle()->conjuntoCortes->medidas)
        controle()->conjuntoCortes->medidas->cor = rgb;
}

void frmDisplay::toggleStereo()
{
    if (!controle() || !controle()->volume3d || !controle()->volume3d->janela)
        return;
    vtkRenderWindow* janela = controle()->volume3d->janela;
    // The present state is read from the render window itself, so the button stays right if stereo
    // was switched elsewhere.
    janela->SetStereoRender(!janela->GetStereoRender());
    controle()->renderizar3d();
}

void frmDisplay::btnCorEsferaClick()
{
    // Checked before the question, so the user is not asked for a colour that has no sphere to go
    // to.
    if (!controle() || !controle()->atorCursor)
        return;
    const QColor cor = Perguntador::atual()->cor(this, Qt::white, QString());
    if (!cor.isValid())
        return;
    controle()->atorCursor->GetProperty()->SetColor(cor.red() / 255.0, cor.green() / 255.0, cor.blue() / 255.0);
    controle()->renderizar3d();
}

void frmDisplay::alteraEspCap(double valor)
{
    CParametros::getInstancia()->espCaptura = valor;
}

void frmDisplay::trocaFatiar(const QString& texto)
{
    (void)texto;
    if (!controle())
        return;
    // Decided by the row and not by the text, which depends on the language: the first row gives
    // 1, any other row 2.
    controle()->fatorFatia2 = ui->cmbTipoFatiar->currentIndex() == 0 ? 1.0 : 2.0;
}

void frmDisplay::montarListaControles()
{
    CParametros* p = CParametros::getInstancia();
    const QString esquema = p->lerValor(QStringLiteral("Schema"));
    const QString valor = p->lerValor(QStringLiteral("VW") + esquema);
    // The stored text is a series of "position,state;" pairs. "1,1;23,0;" switches entry 1 on and
    // entry 23 off, and the empty piece after the last semicolon is skipped.
    for (const QString& pedaco : valor.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList partes = pedaco.split(QLatin1Char(','));
        if (partes.size() < 2)
            continue;
        bool ok = false;
        const int posicao = partes.at(0).trimmed().toInt(&ok);
        // Settings can be edited or damaged, so a piece that is no number or lies outside the
        // array is passed over instead of being written beyond "flags".
        if (!ok || posicao < 0 || posicao >= TAMANHO_FLAGS)
            continue;
        // Anything other than exactly "1" counts as off. A position that the text does not mention
        // keeps the flag it had.
        flags[posicao] = partes.at(1) == QLatin1String("1") ? 1 : 0;
    }
    ui->lstControles->clear();
    for (const ItemControle& c : kControles)
        adicionarControle(textoIdioma(QString::fromUtf8(c.pt), QString::fromUtf8(c.en)), c.posicao);
}

void frmDisplay::adicionarControle(const QString& texto, int posicao)
{
    auto* item = new QListWidgetItem(texto);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Set before the item joins the list, so that it causes no itemChanged.
    item->setCheckState(flag(posicao) == 1 ? Qt::Checked : Qt::Unchecked);
    // The position is stored with the item because it differs from the row: row 10, for example,
    // holds position 23.
    item->setData(Qt::StatusTipRole, posicao);
    ui->lstControles->addItem(item);
}

void frmDisplay::highlightChecked(QListWidgetItem* item)
{
    if (!item)
        return;
    // Each tool whose state really changes sends itemChanged and comes back into this method,
    // where the whole list is stored. The group entry can therefore return without storing
    // anything itself.
    if (item->data(Qt::StatusTipRole).toInt() == kPosicaoAnotacoes) {
        // The group switch: the six annotation tools follow; each change saves.
        for (int linha = 11; linha <= 16 && linha < ui->lstControles->count(); ++linha)
            ui->lstControles->item(linha)->setCheckState(item->checkState());
        return;
    }
    // The whole list is written at each change, in list order and in the form that
    // montarListaControles reads, such as "1,1;2,0;".
    QString valor;
    for (int linha = 0; linha < ui->lstControles->count(); ++linha) {
        const QListWidgetItem* i = ui->lstControles->item(linha);
        valor += QString::number(i->data(Qt::StatusTipRole).toInt())
                 + (i->checkState() == Qt::Checked ? QStringLiteral(",1;") : QStringLiteral(",0;"));
    }
    CParametros* p = CParametros::getInstancia();
    // The stored name kept as item data is preferred; the visible text serves for a row without
    // data.
    const QString esquema = ui->cmbEsquemas->currentData().toString().isEmpty() ? ui->cmbEsquemas->currentText()
                                                                                : ui->cmbEsquemas->currentData().toString();
    // Storing the scheme as well makes it the one that the next window loads, as
    // montarListaControles builds its key from this value.
    p->gravarValor(QStringLiteral("Schema"), esquema, true);
    p->gravarValor(QStringLiteral("VW") + esquema, valor, true);
    // Comes after both values are stored, so a toolbar that reads the settings finds the new
    // state.
    if (p->janelaPrincipal)
        p->janelaPrincipal->atualizaEstadoToolbar();
}

void frmDisplay::closeEvent(QCloseEvent* evento)
{
    // Keeps the chosen row for the next window; the record is gone if the study was closed first.
    if (CPerfilExibicao* p = perfil())
        p->indicePerfil = ui->cmbJanela->currentIndex();
    CParametros::getInstancia()->salvarJanela(QStringLiteral("display"), x(), y(), width(), height());
    QMainWindow::closeEvent(evento);
}

frmDisplay* abrirDisplay(QWidget* principal)
{
    if (!CParametros::getInstancia()->controleExame)
        return nullptr;
    // Closing just hides this window, so a later call finds it among the parent's children and
    // shows it again without running the constructor. Without a parent there is nothing to search
    // and a new window is made.
    frmDisplay* janela = principal ? principal->findChild<frmDisplay*>(QStringLiteral("frmDisplay")) : nullptr;
    if (!janela)
        janela = new frmDisplay(principal);
    janela->show();
    return janela;
}
