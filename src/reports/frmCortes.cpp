/*
 * Sets up series of slice pictures, shows where they will fall and writes them as JPEG files under
 * the study's folder. The current tab decides the path: Atualizar frames the region and draws
 * markers or hands over to atualizarGif, and gerar writes the pictures itself or hands over to
 * gerarGif or gerar3d. The window works on the open study directly, so the constructor stores the
 * framing it finds and desfazer puts it back on closing. Markers go through a drawing list that
 * may be lent to the current oblique, and limparMarcadores takes it back.
 */
#include "frmCortes.h"
#include "app/ExameAberto.h"

#include "CBuildPST.h"
#include "CCaixaRecorte.h"
#include "CConjuntoCortes.h"
#include "CControleExame.h"
#include "CCorte2d.h"
#include "CDesenho.h"
#include "CFases.h"
#include "CListaDesenhos.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "CPerfilCortes.h"
#include "Perguntador.h"
#include "NomeArquivoUsuario.h"
#include "CPerfilExibicao.h"
#include "CPosicao.h"
#include "IEventListener.h"
#include "ImagemVista.h"
#include "IconesTavuko.h"
#include "views/CapturaImagem.h"
#include "views/CVolume3d.h"
#include "persistence/Ferramenta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>

namespace
{

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QSpinBox* inteiro(QWidget* pai, const char* nome, int minimo, int maximo, int valor)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

QDoubleSpinBox* real(QWidget* pai, const char* nome)
{
    auto* s = new QDoubleSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    s->setRange(0.0, 99.99);
    s->setDecimals(2);
    s->setValue(1.0);
    return s;
}

// The order of the items is a contract: vistaPorLado reads index 0 as coronal, 1 as sagittal and 2
// as axial, gerar adds 1 to get the view number, and a profile stores the index. The box starts on
// the axial view.
QComboBox* lados(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems({QStringLiteral("Coronal"), textoIdioma(QStringLiteral("Sagital"), QStringLiteral("Sagittal")),
                 QStringLiteral("Axial")});
    c->setCurrentIndex(2);
    return c;
}

QToolButton* botaoPerfil(QWidget* pai, const char* nome, const QString& dica, const QString& icone)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    b->setIcon(iconeTavuko(icone));
    b->setIconSize(QSize(48, 48));
    b->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A decimal integer of a text field; 0 when it holds no number.
int numeroDoTexto(const QLineEdit* campo)
{
    return campo->text().trimmed().toInt();
}

// The phases of the plan whose parent is the phase with that id, in list order.
QList<CFases*> filhasDe(CControleExame* exame, int id)
{
    QList<CFases*> filhas;
    QList<CFases*>* fases = exame->dadosProjeto ? exame->dadosProjeto->getFases() : nullptr;
    if (!fases)
        return filhas;
    for (CFases* f : *fases)
        if (f && f->pai && f->pai->numero == id)
            filhas.append(f);
    return filhas;
}

// A row "label: [start] to [end]" of the animation tabs; the start box runs from `minimo`
// (0 for a negative range) or `maximo`, the end box from 0 or `minimo` to `maximo`. `nomes`
// names the first label, its text and the "to" label.
struct NomesFaixa
{
    const char* rotulo;
    const char* texto;
    const char* ate;
};

void faixa(QGridLayout* grade, int linha, const NomesFaixa& nomes, QSpinBox*& inicio, const char* nomeInicio,
           QSpinBox*& fim, const char* nomeFim, int minimo, int maximo)
{
    QWidget* pai = grade->parentWidget();
    // With -1000 to 1000 the start box runs from -1000 to 0 and the end box from 0 to 1000, so the
    // two cannot cross. With 0 to 200 both boxes run over the full range and a start above the end
    // is possible; quadro then counts downwards. Each box opens at its outer limit.
    const int meio = minimo < 0 ? 0 : minimo;
    grade->addWidget(rotulo(pai, nomes.rotulo, QString::fromUtf8(nomes.texto)), linha, 0);
    inicio = inteiro(pai, nomeInicio, minimo, minimo < 0 ? 0 : maximo, minimo);
    grade->addWidget(inicio, linha, 1);
    grade->addWidget(rotulo(pai, nomes.ate, QString::fromUtf8("até||to")), linha, 2);
    fim = inteiro(pai, nomeFim, meio, maximo, maximo);
    grade->addWidget(fim, linha, 3);
}

} // namespace

// The tabs must keep their order, because Atualizar and gerar branch on the index: 0 automatic, 1
// custom, 2 animation, 3 turntable. The widgets belong to the window through their Qt parents, so
// this object just holds pointers to them and deleting it frees no widget. Values set here for
// controls that a profile covers are provisional, since the constructor ends with mostrarPerfil,
// which overwrites them.
void Ui_frmCortes::setupUi(QMainWindow* janela)
{
    janela->setObjectName(QStringLiteral("frmCortes"));
    janela->resize(405, 332);
    janela->setWindowTitle(QStringLiteral("Cortes||Slices"));
    auto* central = new QWidget(janela);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* geral = new QVBoxLayout(central);

    tabOpcao = new QTabWidget(central);
    tabOpcao->setObjectName(QStringLiteral("tabOpcao"));
    geral->addWidget(tabOpcao);

    // Tab 0: the automatic series.
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    auto* g0 = new QGridLayout(tab);
    g0->addWidget(rotulo(tab, "label_9", QStringLiteral("Perfil:||Profile:")), 0, 0);
    cmbPerfil = new QComboBox(tab);
    cmbPerfil->setObjectName(QStringLiteral("cmbPerfil"));
    cmbPerfil->setEditable(true);
    g0->addWidget(cmbPerfil, 0, 1, 1, 2);
    btnSalvar = botaoPerfil(tab, "btnSalvar", QStringLiteral("Salvar Perfil||Save profile"), QStringLiteral(":/img/img/salvar.png"));
    btnDelete = botaoPerfil(tab, "btnDelete", QStringLiteral("Remover||Remove"), QStringLiteral(":/img/img/delete.png"));
    auto* botoes = new QHBoxLayout();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnDelete);
    g0->addLayout(botoes, 0, 3);
    g0->addWidget(rotulo(tab, "label", QStringLiteral("Quantidade acima:||Count above:")), 1, 0);
    spbQtdAcima = inteiro(tab, "spbQtdAcima", 0, 99, 0);
    g0->addWidget(spbQtdAcima, 1, 1);
    g0->addWidget(rotulo(tab, "label_5", QStringLiteral("Quantidade abaixo:||Count below:")), 2, 0);
    spbQtdAbaixo = inteiro(tab, "spbQtdAbaixo", 0, 99, 7);
    g0->addWidget(spbQtdAbaixo, 2, 1);
    g0->addWidget(rotulo(tab, "label_4", QStringLiteral("Espaçamento :||Spacing:")), 3, 0);
    spbEspaco = real(tab, "spbEspaco");
    g0->addWidget(spbEspaco, 3, 1);
    g0->addWidget(rotulo(tab, "label_6", QStringLiteral("Imagem :||Image:")), 4, 0);
    cmbLado = lados(tab, "cmbLado");
    g0->addWidget(cmbLado, 4, 1);
    lblQtdCortes = rotulo(tab, "lblQtdCortes", QStringLiteral("00"));
    QFont grande = lblQtdCortes->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lblQtdCortes->setFont(grande);
    lblQtdCortes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g0->addWidget(lblQtdCortes, 1, 2, 2, 1);
    QLabel* cortes = rotulo(tab, "label_10", QStringLiteral("Cortes||Slices"));
    cortes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g0->addWidget(cortes, 3, 2);
    tabOpcao->addTab(tab, QStringLiteral("Automático||Automatic"));

    // Tab 1: the custom list.
    auto* tab2 = new QWidget();
    tab2->setObjectName(QStringLiteral("tab_2"));
    auto* g1 = new QVBoxLayout(tab2);
    QLabel* instrucoes =
        rotulo(tab2, "label_7",
               QStringLiteral("<html><head/><body><p>1) Selecione  'Cortes Personalizados' no painel planejamento</p>"
                              "<p>2) Posicione a axial manualmente e clique em adicionar</p><p>3) Repita o passo 2 "
                              "para cada axial</p><p>4) Clique em gerar</p></body></html>||"
                              "<html><head/><body><p>1) Select 'Custom slices' in the planning panel</p>"
                              "<p>2) Place the axial slice by hand and click Add</p><p>3) Repeat step 2 for each "
                              "axial slice</p><p>4) Click Generate</p></body></html>"));
    instrucoes->setWordWrap(true);
    g1->addWidget(instrucoes);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar||Add"), tab2);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    g1->addWidget(btnAdicionar);
    tabOpcao->addTab(tab2, QStringLiteral("Personalizado||Custom"));

    // Tab 2: animation frames.
    auto* tab3 = new QWidget();
    tab3->setObjectName(QStringLiteral("tab_3"));
    auto* g2 = new QGridLayout(tab3);
    g2->addWidget(rotulo(tab3, "label_12", QStringLiteral("Imagem :||Image:")), 0, 0);
    cmbLadoGif = lados(tab3, "cmbLadoGif");
    g2->addWidget(cmbLadoGif, 0, 1, 1, 3);
    g2->addWidget(rotulo(tab3, "label_11", QStringLiteral("Quantidade de cortes:||Number of slices:")), 1, 0);
    spbQtdGif = inteiro(tab3, "spbQtdGif", 0, 99, 7);
    g2->addWidget(spbQtdGif, 1, 1);
    g2->addWidget(rotulo(tab3, "label_13", QStringLiteral("Espaçamento :||Spacing:")), 2, 0);
    spbEspacoGif = real(tab3, "spbEspacoGif");
    g2->addWidget(spbEspacoGif, 2, 1);
    faixa(g2, 3, {"label_14", "Densidade 3D:||3-D density:", "label_16"}, spbDensIni, "spbDensIni", spbDensFim,
          "spbDensFim", -1000, 1000);
    faixa(g2, 4, {"label_15", "Transparência 3D:||3-D transparency:", "label_17"}, spbTransIni, "spbTransIni",
          spbTransFim, "spbTransFim", 0, 200);
    tabOpcao->addTab(tab3, QStringLiteral("Gif"));

    // Tab 3: the 3-D turntable.
    auto* tab4 = new QWidget();
    tab4->setObjectName(QStringLiteral("tab_4"));
    auto* g3 = new QGridLayout(tab4);
    g3->addWidget(rotulo(tab4, "label_20", QStringLiteral("Quantidade de imagens:||Number of pictures:")), 0, 0);
    spbQtd3d = inteiro(tab4, "spbQtd3d", 0, 99, 7);
    g3->addWidget(spbQtd3d, 0, 1);
    faixa(g3, 1, {"label_19", "Densidade:||Density:", "label_23"}, spbDensIni3d, "spbDensIni3d", spbDensFim3d,
          "spbDensFim3d", -1000, 1000);
    faixa(g3, 2, {"label_18", "Transparência:||Transparency:", "label_21"}, spbTransIni3d, "spbTransIni3d",
          spbTransFim3d, "spbTransFim3d", 0, 200);
    cmbGiro = new QComboBox(tab4);
    cmbGiro->setObjectName(QStringLiteral("cmbGiro"));
    cmbGiro->addItems({textoIdioma(QStringLiteral("Giro Horizontal"), QStringLiteral("Horizontal turn")),
                        textoIdioma(QStringLiteral("Giro Vertical"), QStringLiteral("Vertical turn")),
                        textoIdioma(QStringLiteral("Giro Eixo"), QStringLiteral("Roll"))});
    g3->addWidget(cmbGiro, 3, 0);
    spbGiro = inteiro(tab4, "spbGiro", -360, 360, 0);
    g3->addWidget(spbGiro, 3, 1);
    tabOpcao->addTab(tab4, QStringLiteral("3D"));
    tabOpcao->setCurrentIndex(0);

    // Below the tabs: the framed region, the prefix and the buttons.
    auto* baixo = new QGridLayout();
    baixo->addWidget(rotulo(central, "label_2", QStringLiteral("Tamanho :||Size:")), 0, 0);
    txtAltura = new QLineEdit(QStringLiteral("50"), central);
    txtAltura->setObjectName(QStringLiteral("txtAltura"));
    baixo->addWidget(txtAltura, 0, 1);
    baixo->addWidget(rotulo(central, "label_3", QStringLiteral("x")), 0, 2);
    txtLargura = new QLineEdit(QStringLiteral("50"), central);
    txtLargura->setObjectName(QStringLiteral("txtLargura"));
    baixo->addWidget(txtLargura, 0, 3);
    baixo->addWidget(rotulo(central, "label_8", QStringLiteral("Prefixo :||Prefix:")), 1, 0);
    cmbPrefixo = new QComboBox(central);
    cmbPrefixo->setObjectName(QStringLiteral("cmbPrefixo"));
    // A profile stores the index of the prefix and not its text, so reordering these items would
    // change what saved profiles mean.
    cmbPrefixo->addItems({QStringLiteral("axiA"), QStringLiteral("axiB"), QStringLiteral("axiC"), QStringLiteral("axiD"),
                          QStringLiteral("axiE")});
    baixo->addWidget(cmbPrefixo, 1, 1);
    chkGerarPan = new QCheckBox(QStringLiteral("Gerar Pan||Panoramic too"), central);
    chkGerarPan->setObjectName(QStringLiteral("chkGerarPan"));
    chkGerarPan->setChecked(true);
    baixo->addWidget(chkGerarPan, 1, 3);
    geral->addLayout(baixo);
    auto* linha = new QHBoxLayout();
    btnOk = new QPushButton(QStringLiteral("Atualizar quadro||Update frame"), central);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar||Cancel"), central);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnGerar = new QPushButton(QStringLiteral("Gerar||Generate"), central);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    linha->addWidget(btnOk);
    linha->addWidget(btnCancelar);
    linha->addWidget(btnGerar);
    geral->addLayout(linha);
    janela->setCentralWidget(central);
}

frmCortes::frmCortes(QWidget* pai)
    : QMainWindow(pai)
    , ui(new Ui_frmCortes)
    , profile(new CPerfilCortes)
{
    exam = CControleExame::atual();
    ui->setupUi(this);
    // The window's texts in the interface's language (Portuguese as built).
    CParametros::getInstancia()->traduzirControles(this);
    if (exam && exam->perfilExibicao)
        exam->perfilExibicao->folhaCortes = true;
    // Another study becoming the open one ends the window's hold on this one: the markers
    // leave it and the lent drawing list goes back while the study still exists.
    connect(ExameAberto::instancia(), &ExameAberto::mudou, this, [this] {
        if (!exam || exam == ExameAberto::atual())
            return;
        // The markers go first: limparMarcadores reaches the old study through exam, and with exam
        // already null it could not take the lent list back.
        limparMarcadores();
        exam = nullptr;
    });

    connect(ui->btnOk, SIGNAL(pressed()), this, SLOT(Atualizar()));
    connect(ui->btnCancelar, SIGNAL(pressed()), this, SLOT(cancelar()));
    connect(ui->btnGerar, SIGNAL(pressed()), this, SLOT(gerar()));
    connect(ui->btnAdicionar, SIGNAL(pressed()), this, SLOT(adicionar()));
    connect(ui->btnSalvar, SIGNAL(pressed()), this, SLOT(salvarPerfil()));
    connect(ui->btnDelete, SIGNAL(pressed()), this, SLOT(deletar()));
    // Connected before carregarPerfis fills the box, so the first item, which Qt makes current in
    // an empty box, is loaded into the profile at once.
    connect(ui->cmbPerfil, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c = ui->cmbPerfil](int indice) { changePerfilIndex(c->itemText(indice)); });

    // The state that desfazer puts back is taken once, before the first Atualizar can change it,
    // so closing returns to the framing found at opening however often it was updated. The box
    // goes into the array as x1, x2, y1, y2, z1, z2, the order in which desfazer reads it.
    if (exam) {
        if (exam->perfilExibicao) {
            guiasSalvas = exam->perfilExibicao->guias;
            linhasSalvas = exam->perfilExibicao->curvaObq;
        }
        recortadoSalvo = exam->fatiado;
        if (exam->conjuntoCortes && exam->conjuntoCortes->caixaRecorte) {
            const CCaixaRecorte* c = exam->conjuntoCortes->caixaRecorte;
            const double b[6] = {c->x1, c->x2, c->y1, c->y2, c->z1, c->z2};
            std::copy(b, b + 6, caixaSalva);
        }
    }
    carregarPerfis();
    mostrarPerfil(*profile);
}

frmCortes::~frmCortes()
{
    // Must run while listaPropria still exists: members are destroyed after this body, and an
    // oblique left with the lent list would hold a dangling pointer.
    limparMarcadores();
    delete ui;
}

QString frmCortes::numeroSerie(int numero, int maior)
{
    // Pads with zeros to the width of the largest number, at least two digits, so that the names
    // of a series sort in number order. A largest number of 99 keeps two digits and 100 asks for
    // three: numeroSerie(7, 120) gives "007".
    int digitos = 2;
    for (int m = std::abs(maior); m >= 100; m /= 10)
        ++digitos;
    return QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0'));
}

frmCortes::Quadro frmCortes::quadro(int i, int n, int dIni, int dFim, int tIni, int tFim)
{
    // Without frames there is nothing to divide by, so the start values are returned.
    if (n <= 0)
        return {dIni, tIni / 100.0};
    // A step is one nth of the range, so the first frame has the start value and the last stays
    // one step short of the end. With 7 frames from -1000 to 1000, frame 3 gives -142.86, cut to
    // -142, and frame 6 gives 714. The cast comes before the division, which would otherwise drop
    // the fraction. The second value is a percentage turned into a factor: 0 to 200 gives 0.857 at
    // frame 3.
    const double shift = static_cast<double>(dFim - dIni) / n * i + dIni;
    const double altura = (static_cast<double>(tFim - tIni) / n * i + tIni) / 100.0;
    return {static_cast<int>(std::trunc(shift)), altura};
}

// The whole turn is spread over the gaps between the pictures: 360 over 7 pictures makes 6 steps
// of 60. The division is a whole one, so 360 over 8 pictures gives steps of 51 and a total of 357.
int frmCortes::passoGiro(int giro, int n)
{
    // One frame has nothing to turn to: its only picture is the unturned view.
    return n > 1 ? giro / (n - 1) : 0;
}

bool frmCortes::exameVivo() const
{
    // `exam` is the open study while it is set (see the constructor).
    return exam && exam->conjuntoCortes;
}

// Reads exam without a check, so callers test exameVivo first, and they test the result for null
// as well. An index other than 0 and 1 gives the axial view.
CCorte2d* frmCortes::vistaPorLado(int lado) const
{
    CConjuntoCortes* cc = exam->conjuntoCortes;
    return lado == 0 ? cc->getCorteCoronal() : lado == 1 ? cc->getCorteSagital() : cc->getCorteAxial();
}

QString frmCortes::arquivoPerfil(const QString& nome) const
{
    // The list shows the names in lower case; the file keeps its own (the data folder may
    // tell cases apart). A typed new name is a new file.
    const int indice = ui->cmbPerfil->findText(nome);
    // "Molar.prf" is listed as "molar" and carries its real name as item data, which is what gets
    // opened. findText tells cases apart by default, so a typed "Molar" is not found in the list
    // and becomes "Molar.prf".
    const QString arquivo =
        indice >= 0 ? ui->cmbPerfil->itemData(indice).toString() : nome + QStringLiteral(".prf");
    return CParametros::getInstancia()->caminhoDados(arquivo);
}

void frmCortes::carregarPerfis()
{
    const QString pasta = CParametros::getInstancia()->caminhoDados(QString());
    const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("*.prf")}, QDir::Files, QDir::NoSort);
    // Clearing and refilling the box can send currentIndexChanged: index -1 has an empty text,
    // which changePerfilIndex passes over, and the first item added becomes current and is loaded.
    ui->cmbPerfil->clear();
    for (const QString& arquivo : arquivos) {
        QString nome = arquivo.toLower();
        nome.chop(4);
        ui->cmbPerfil->addItem(nome, arquivo);
    }
}

void frmCortes::changePerfilIndex(const QString& send)
{
    if (send.isEmpty())
        return;
    lerPerfilCortes(*profile, arquivoPerfil(send));
    mostrarPerfil(*profile);
}

void frmCortes::mostrarPerfil(const CPerfilCortes& perfil)
{
    // The spin boxes hold a value to their own ranges: a count of 120 in a profile would show as
    // 99. The profile object keeps its own number until salvarPerfil reads the controls back.
    ui->spbQtdAcima->setValue(perfil.qtdAcima);
    ui->spbQtdAbaixo->setValue(perfil.qtdAbaixo);
    ui->spbEspaco->setValue(perfil.espaco);
    ui->cmbLado->setCurrentIndex(perfil.lado);
    ui->txtLargura->setText(QString::number(perfil.largura));
    ui->txtAltura->setText(QString::number(perfil.altura));
    ui->cmbPrefixo->setCurrentIndex(perfil.prefixo);
    ui->chkGerarPan->setChecked(perfil.gerarPan);
}

void frmCortes::salvarPerfil()
{
    if (ui->cmbPerfil->currentText().trimmed().isEmpty())
        return;
    // A typed name becomes a file of the data folder: no folder separator or "..".
    if (!nomeArquivoValido(ui->cmbPerfil->currentText())) {
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("Nome inválido: %1"), QStringLiteral("Invalid name: %1"))
                                        .arg(ui->cmbPerfil->currentText()));
        return;
    }
    profile->qtdAcima = ui->spbQtdAcima->value();
    profile->qtdAbaixo = ui->spbQtdAbaixo->value();
    profile->espaco = ui->spbEspaco->value();
    profile->lado = ui->cmbLado->currentIndex();
    profile->largura = numeroDoTexto(ui->txtLargura);
    profile->altura = numeroDoTexto(ui->txtAltura);
    profile->prefixo = ui->cmbPrefixo->currentIndex();
    profile->gerarPan = ui->chkGerarPan->isChecked();
    const QString arquivo = arquivoPerfil(ui->cmbPerfil->currentText());
    if (!gravarPerfilCortes(*profile, arquivo))
        Perguntador::atual()->aviso(this, windowTitle(),
                                    textoIdioma(QStringLiteral("Não foi possível gravar o perfil %1."),
                                                QStringLiteral("The profile %1 could not be written."))
                                        .arg(arquivo));
    // Read again even after a failed write, so the list shows what the folder really holds.
    carregarPerfis();
}

void frmCortes::deletar()
{
    // The name is tested before it becomes a path, since QFile::remove acts on whatever file that
    // path names. An empty name would otherwise stand for ".prf".
    if (!ui->cmbPerfil->currentText().isEmpty() && nomeArquivoValido(ui->cmbPerfil->currentText()))
        QFile::remove(arquivoPerfil(ui->cmbPerfil->currentText()));
    carregarPerfis();
}

CListaDesenhos* frmCortes::listaMarcadores(bool criar)
{
    // Gives the drawing list of the current oblique. An oblique without one is lent the window's
    // own list when criar is true, and obliquoEmprestado records who holds it. The window keeps
    // ownership throughout; the oblique gets a bare pointer that limparMarcadores must take back.
    // With criar false nothing is attached, so clearing does not create a list.
    CObliquo* obliquo = exameVivo() ? exam->conjuntoCortes->getObliquoAtual() : nullptr;
    if (!obliquo)
        return nullptr;
    if (!obliquo->listaDesenhos && criar) {
        if (!listaPropria)
            listaPropria = std::make_unique<CListaDesenhos>();
        obliquo->listaDesenhos = listaPropria.get();
        obliquoEmprestado = obliquo;
    }
    return obliquo->listaDesenhos;
}

void frmCortes::limparMarcadores()
{
    // The list lets go of the markers before they are deleted at the end, or it would keep
    // pointers to freed objects. The oblique may have left the study since the loan, so its
    // address is looked up in obliquos before it is dereferenced, and its list is detached only if
    // it is still the lent one.
    if (CListaDesenhos* lista = listaMarcadores(false))
        lista->limpar();
    // The lent list goes back with the markers.
    if (obliquoEmprestado && exameVivo() && exam->obliquos.contains(obliquoEmprestado) &&
        obliquoEmprestado->listaDesenhos == listaPropria.get())
        obliquoEmprestado->listaDesenhos = nullptr;
    obliquoEmprestado = nullptr;
    qDeleteAll(marcadores);
    marcadores.clear();
}

void frmCortes::adicionarMarcador(double u)
{
    CListaDesenhos* lista = listaMarcadores(true);
    if (!lista)
        return;
    // The marker's place counts down from limites[5] while its label keeps the slice position:
    // with a limit of 100, position 30.4 is drawn at 69.6 and labelled "30". floor(u + 0.5) rounds
    // halves upwards, so 12.5 becomes 13 and -2.5 becomes -2.
    const double v = exam->limites[5] - u;
    auto* marcador = new CDesenho;
    marcador->ferramenta = 8;
    marcador->setPontoInicial(v, v, 0);
    marcador->setPontoFinal(v + 20, v + 20, 0, 12);
    marcador->setNome(QString::number(static_cast<long long>(std::floor(u + 0.5))));
    // The value is stored under the list's size as it is before the marker joins. The pointer is
    // also kept in marcadores, through which limparMarcadores deletes it.
    lista->setValor(lista->desenhos.size(), v);
    lista->adicionar(marcador);
    marcadores.append(marcador);
}

void frmCortes::Atualizar()
{
    const int aba = ui->tabOpcao->currentIndex();
    if (aba == 2 || aba == 3) {
        atualizarGif();
        return;
    }
    if (!exameVivo() || !exam->conjuntoCortes->caixaRecorte)
        return;
    CConjuntoCortes* cc = exam->conjuntoCortes;
    exam->fatiado = true;
    cc->travado = false;
    const double H = numeroDoTexto(ui->txtAltura);
    const double W = numeroDoTexto(ui->txtLargura);
    const int na = ui->spbQtdAcima->value();
    const int nb = ui->spbQtdAbaixo->value();
    const double s = ui->spbEspaco->value();
    // The current slice counts as well: 0 above and 7 below make 8.
    ui->lblQtdCortes->setText(QString::number(na + nb + 1));

    const int lado = ui->cmbLado->currentIndex();
    CCorte2d* vista = vistaPorLado(lado);
    if (!vista)
        return;
    const double p = vista->getPosicao();
    CCaixaRecorte* c = cc->caixaRecorte;
    if (lado == 2) {
        // The axial frame keeps its centre in the plane: x from 10 to 70 with a width of 50
        // becomes 15 to 65. x2 is derived from the new x1, and x1 needs the old x2, so the two
        // lines cannot be swapped. Across the plane the box spans the series: at position 40 with
        // spacing 1.5, 2 above and 7 below, z runs from 37 to 50.5.
        c->x1 = (c->x1 + c->x2) / 2 - W / 2;
        c->x2 = c->x1 + W;
        c->y1 = (c->y1 + c->y2) / 2 - H / 2;
        c->y2 = c->y1 + H;
        c->z1 = p - na * s;
        c->z2 = p + nb * s;
    } else if (lado == 1) {
        c->y2 = c->y1 + W;
        c->z2 = c->z1 + H;
        c->x1 = p - nb * s;
        c->x2 = p + na * s;
    } else {
        c->x2 = c->x1 + W;
        c->z2 = c->z1 + H;
        c->y1 = p - nb * s;
        c->y2 = p + na * s;
    }
    c->calcularCentroTamanho();
    cc->setFerramenta(Ferramenta::Navegar, false);
    // Set again after the change of tool, so that it is true here whatever that call did to the
    // flag.
    exam->fatiado = true;
    for (CCorte2d* v : {cc->getCorteAxial(), cc->getCorteSagital(), cc->getCorteCoronal()})
        if (v)
            v->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    // The custom tab takes its markers from the child phases of the current phase, not from the
    // counts and the spacing.
    if (aba == 1) {
        atualizarAdicionados();
        cc->renderizarTodos();
        return;
    }
    limparMarcadores();
    // These are the positions gerar uses while the view stays where it is: at position 40 with
    // spacing 1.5, 1 above and 2 below, they are 38.5, 40, 41.5 and 43.
    for (int i = -na; i <= nb; ++i)
        adicionarMarcador(p + i * s);
    cc->renderizarTodos();
}

void frmCortes::avisarSemFase()
{
    if (exam && exam->ouvinte)
        exam->ouvinte->showMessage(textoIdioma(QStringLiteral("Selecione uma fase na janela planejamento!"),
                                               QStringLiteral("Select a phase in the planning window!")),
                                   QStringLiteral("msg.selecionefase"), QString());
}

void frmCortes::atualizarAdicionados()
{
    if (!exameVivo())
        return;
    limparMarcadores();
    if (!exam->faseAtual) {
        avisarSemFase();
        return;
    }
    for (CFases* f : filhasDe(exam, exam->faseAtual->numero)) {
        // A child without a stored position ends the marking, and the markers added before it
        // stay. gerar passes such a phase over instead.
        if (!f->posicao) {
            avisarSemFase();
            return;
        }
        adicionarMarcador(f->posicao->corteAxial);
    }
}

void frmCortes::adicionar()
{
    if (!exameVivo() || !exam->conjuntoCortes->getCorteAxial())
        return;
    if (!exam->faseAtual) {
        avisarSemFase();
        return;
    }
    CConjuntoCortes* cc = exam->conjuntoCortes;
    cc->emLote = true;
    const double posicao = cc->getCorteAxial()->getPosicao();
    // The phase is named after the axial position with one decimal, such as "Axial 41.5", and is
    // created under the current phase, since atualizarAdicionados and gerar work from the children
    // of that phase.
    exam->novaFase(QStringLiteral("Axial %0").replace(QLatin1String("%0"), QString::number(posicao, 'f', 1)),
                   exam->faseAtual);
    cc->emLote = false;
    atualizarAdicionados();
}

void frmCortes::gerar()
{
    const int aba = ui->tabOpcao->currentIndex();
    if (aba == 2) {
        gerarGif();
        return;
    }
    if (aba == 3) {
        gerar3d();
        return;
    }
    if (!exameVivo())
        return;
    const int lado = ui->cmbLado->currentIndex();
    CCorte2d* vista = vistaPorLado(lado);
    if (!vista)
        return;
    // The view is moved for each picture, so its position is kept here and put back at the end,
    // also after a series that stopped early.
    const double p = vista->getPosicao();
    const CCaixaRecorte* c = exam->conjuntoCortes->caixaRecorte;
    if (exam->fatiado && c)
        vista->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    const QString pasta = exam->pastaProjeto;
    const QString prefixo = ui->cmbPrefixo->currentText();
    // For gravarImagemVista the coronal, sagittal and axial views are 1, 2 and 3, one more than
    // their index in the list.
    const int numeroVista = lado + 1;
    // Builds names such as "axiA_03.jpg", where maior sets the number of digits for the whole
    // series. Numbers start from 1 in each run, so the same prefix leads to the same names again.
    auto salvar = [&](int numero, int maior) {
        const QString arquivo = pasta + QLatin1Char('/') + prefixo + QLatin1Char('_') + numeroSerie(numero, maior) +
                                QStringLiteral(".jpg");
        return gravarImagemVista(*exam, arquivo, numeroVista, 2);
    };
    if (ui->chkGerarPan->isChecked())
        exam->salvarImagem(QFile::encodeName(pasta + QStringLiteral("/Panc_1.jpg")).constData(), 4, 2);
    if (aba == 1) {
        if (!exam->faseAtual) {
            avisarSemFase();
        } else {
            // A child phase without a stored view has no slice to show: it is passed over
            // and takes no number.
            QList<CFases*> filhas;
            for (CFases* f : filhasDe(exam, exam->faseAtual->numero))
                if (f->posicao)
                    filhas.append(f);
            int n = 1;
            // A picture that was not written (the user was told) ends the series.
            for (CFases* f : filhas) {
                vista->setPosicao(f->posicao->corteAxial);
                if (!salvar(n++, filhas.size()))
                    break;
            }
        }
    } else {
        const int na = ui->spbQtdAcima->value();
        const int nb = ui->spbQtdAbaixo->value();
        const double s = ui->spbEspaco->value();
        // The first position gets number 1 and the last gets the full count: with 2 above and 7
        // below the files run from 01 to 10, and the current position is number 03.
        for (int i = -na; i <= nb; ++i) {
            vista->setPosicao(p + i * s);
            if (!salvar(na + i + 1, na + nb + 1))
                break;
        }
    }
    vista->setPosicao(p);
}

void frmCortes::atualizarGif()
{
    if (!exameVivo() || !exam->conjuntoCortes->caixaRecorte)
        return;
    CConjuntoCortes* cc = exam->conjuntoCortes;
    exam->fatiado = true;
    cc->travado = false;
    const double H = numeroDoTexto(ui->txtAltura);
    const double W = numeroDoTexto(ui->txtLargura);
    CCaixaRecorte* c = cc->caixaRecorte;
    // The box is resized from its low corner, so x1, y1 and z1 stay and the centre moves. The
    // width serves x and y alike, and the height serves z.
    c->x2 = c->x1 + W;
    c->y2 = c->y1 + W;
    c->z2 = c->z1 + H;
    c->calcularCentroTamanho();
    cc->setFerramenta(Ferramenta::Navegar, false);
    for (CCorte2d* v : {cc->getCorteAxial(), cc->getCorteSagital(), cc->getCorteCoronal()})
        if (v)
            v->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    exam->renderizar3d();
    cc->renderizarTodos();
}

bool frmCortes::salvarCaptura3d(const QString& arquivo)
{
    CCorte2d* axial = exam->conjuntoCortes->getCorteAxial();
    if (!axial || !exam->volume3d)
        return avisarNaoGravado(arquivo);
    // No result of salvarImagemTamanhoReal is used here, so a failure is noticed by the count of
    // unwritten pictures having moved. Such a failure is already counted, so avisarNaoGravado is
    // not called for it again.
    const int falhasAntes = contagemNaoGravados();
    axial->salvarImagemTamanhoReal(QFile::encodeName(arquivo).constData(), 0, exam->volume3d->renderer,
                                   exam->volume3d->janela, 2);
    if (contagemNaoGravados() != falhasAntes)
        return false;
    // Catches a call that counted no failure and yet left no file, so that the gallery is given
    // just pictures that exist.
    if (!QFileInfo(arquivo).isFile())
        return avisarNaoGravado(arquivo);
    if (exam->ouvinte)
        exam->ouvinte->addGaleria(arquivo);
    return true;
}

void frmCortes::gerarGif()
{
    if (!exameVivo())
        return;
    const double s = ui->spbEspacoGif->value();
    const int n = ui->spbQtdGif->value();
    const int dI = ui->spbDensIni->value(), dF = ui->spbDensFim->value();
    const int tI = ui->spbTransIni->value(), tF = ui->spbTransFim->value();
    CCorte2d* vista = vistaPorLado(ui->cmbLadoGif->currentIndex());
    if (!vista || n <= 0)
        return;
    const double p = vista->getPosicao();
    const CCaixaRecorte* c = exam->conjuntoCortes->caixaRecorte;
    if (exam->fatiado && c)
        vista->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    const QString T = exam->pastaProjeto + QStringLiteral("/temp");
    CParametros::getInstancia()->criarPasta(T);
    // Numbers go on after the frames already in the folder: with 7 axial files there and 7 new
    // frames, the names run from 08 to 14. The four pictures of a frame share one number, and the
    // axial one is written first, so counting that kind also covers a frame that was cut short.
    const int k = QDir(T).entryList({QStringLiteral("axi_*.jpg")}, QDir::Files).size();
    for (int i = 0; i < n; ++i) {
        // The filter values are set and the volume is rendered before the capture, so that the 3-D
        // picture shows this frame's density and transparency.
        const Quadro q = quadro(i, n, dI, dF, tI, tF);
        if (exam->volume3d) {
            exam->volume3d->setShiftFiltro(q.shift);
            exam->volume3d->setAlturaFiltro(q.altura);
        }
        exam->renderizar3d();
        const QString NN = numeroSerie(k + 1 + i, k + n);
        // The position falls from frame to frame: 40, 38.5 and 37 at spacing 1.5. Just the chosen
        // view is given a new position, but all three views and the volume are saved for each
        // frame.
        vista->setPosicao(p - i * s);
        auto nome = [&](const char* prefixo) {
            return T + QLatin1Char('/') + QLatin1String(prefixo) + QLatin1Char('_') + NN + QStringLiteral(".jpg");
        };
        // A frame that was not written (the user was told) ends the series.
        if (!gravarImagemVista(*exam, nome("axi"), 3, 2) || !gravarImagemVista(*exam, nome("sagi"), 2, 2)
            || !gravarImagemVista(*exam, nome("coro"), 1, 2) || !salvarCaptura3d(nome("3d")))
            break;
    }
    vista->setPosicao(p);
    exam->conjuntoCortes->renderizarTodos();
}

void frmCortes::gerar3d()
{
    if (!exameVivo())
        return;
    const int n = ui->spbQtd3d->value();
    const int dI = ui->spbDensIni3d->value(), dF = ui->spbDensFim3d->value();
    const int tI = ui->spbTransIni3d->value(), tF = ui->spbTransFim3d->value();
    const int eixo = ui->cmbGiro->currentIndex();
    // passoGiro divides only when n is above 1, so a count of 0 may be passed to it before the
    // test below.
    const int passo = passoGiro(ui->spbGiro->value(), n);
    if (n <= 0)
        return;
    const QString pasta = exam->pastaProjeto;
    CParametros::getInstancia()->criarPasta(pasta);
    // Numbering goes on after the existing pictures as in gerarGif, but these files lie in the
    // study's folder itself and not in "temp".
    const int k = QDir(pasta).entryList({QStringLiteral("3d_*.jpg")}, QDir::Files).size();
    for (int i = 0; i < n; ++i) {
        const Quadro q = quadro(i, n, dI, dF, tI, tF);
        if (exam->volume3d) {
            exam->volume3d->setShiftFiltro(q.shift);
            exam->volume3d->setAlturaFiltro(q.altura);
        }
        // The first picture shows the view as the user left it. After that the same step is passed
        // each time, so the turns add up: 360 over 7 pictures makes 6 calls with 60. The roll
        // takes the step with the opposite sign.
        if (i > 0) {
            if (eixo == 0)
                exam->girarCamera3d(passo, 0, 0);
            else if (eixo == 1)
                exam->girarCamera3d(0, passo, 0);
            else
                exam->girarCamera3d(0, 0, -passo);
        }
        // A frame that was not written (the user was told) ends the turn.
        if (!salvarCaptura3d(pasta + QStringLiteral("/3d_") + numeroSerie(k + 1 + i, k + n) + QStringLiteral(".jpg")))
            break;
    }
}

void frmCortes::desfazer()
{
    if (!exameVivo())
        return;
    limparMarcadores();
    CConjuntoCortes* cc = exam->conjuntoCortes;
    // The box, the guides and the clip flag go back before the views are clipped and rendered, so
    // that the redraw shows the restored state. The views are clipped to the restored box whatever
    // value the flag returns to.
    if (CCaixaRecorte* c = cc->caixaRecorte) {
        c->x1 = caixaSalva[0];
        c->x2 = caixaSalva[1];
        c->y1 = caixaSalva[2];
        c->y2 = caixaSalva[3];
        c->z1 = caixaSalva[4];
        c->z2 = caixaSalva[5];
        c->calcularCentroTamanho();
    }
    if (exam->perfilExibicao) {
        exam->perfilExibicao->guias = guiasSalvas;
        exam->perfilExibicao->curvaObq = linhasSalvas;
    }
    exam->fatiado = recortadoSalvo;
    cc->reiniciarCameras();
    if (const CCaixaRecorte* c = cc->caixaRecorte)
        for (CCorte2d* v : {cc->getCorteAxial(), cc->getCorteSagital(), cc->getCorteCoronal()})
            if (v)
                v->recortarPorCaixa(c->x1, c->x2, c->y1, c->y2, c->z1, c->z2);
    cc->renderizarTodos();
}

void frmCortes::cancelar()
{
    // Closing undoes the framing (closeEvent), whichever way the window is closed.
    close();
}

void frmCortes::closeEvent(QCloseEvent* evento)
{
    // Once another study has been opened exam is null, so neither this test nor desfazer touches
    // anything; the handler in the constructor has already taken the markers back.
    if (exameVivo() && exam->perfilExibicao)
        exam->perfilExibicao->folhaCortes = false;
    desfazer();
    evento->accept();
}
