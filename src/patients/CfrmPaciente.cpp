#include "CfrmPaciente.h"
#include "ui_CfrmPaciente.h"

#include "AberturaEstudo.h"
#include "CBuildPST.h"
#include "CCabecalhoDicom.h"
#include "CControleExame.h"
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CPacientePST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CRacaPST.h"
#include "ExameAberto.h"
#include "Pacs.h"
#include "Perguntador.h"
#include "RegrasCadastroPaciente.h"
#include "TabelaTraducao.h"
#include "TextoCampo.h"
#include "VUXQuilm.h"
#include "frmAparelho.h"
#include "views/CConjuntoCortes.h"

#include <algorithm>

#include <QFileInfo>
#include <QHeaderView>
#include <QCalendarWidget>
#include <QCursor>
#include <QMessageBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The most characters of a name a question shows (a line of a message box).
constexpr int kNomeNaPergunta = 64;

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
// The date edits' "no date".
const QDate kSemData(1800, 1, 1);

// Property of a blank date edit that shows today only while the user is in it.
const char* const kDataProvisoria = "dataProvisoria";
// Whether the last key typed into a date edit was a digit.
const char* const kUltimaTeclaDigito = "ultimaTeclaDigito";

QDate dataDoCampo(const QDateTimeEdit* campo)
{
    return campo->date() <= kSemData ? QDate() : campo->date();
}

CControleExame* estudoAberto()
{
    return CParametros::getInstancia()->controleExame;
}

bool inglesEua()
{
    return CParametros::getInstancia()->idioma == QLatin1String("en-us");
}

// A record date as the project record's text ("dd/MM/yyyy"; empty for no date).
QByteArray textoData(const QDate& data)
{
    return data.isValid() ? data.toString(kFormatoData).toLatin1() : QByteArray();
}

// A project record date: only a text of exactly 10 characters counts.
bool dataCompleta(const QByteArray& texto)
{
    return texto.size() == 10;
}

QDate lerData(const QString& texto, const QString& formato)
{
    return QDate::fromString(texto.trimmed(), formato);
}

// The patient texts of one DICOM file, decoded by its character set.
class TextosDicom
{
public:
    explicit TextosDicom(const CCabecalhoDicom& c) : c(c), conjunto(c.texto(0x0008, 0x0005)) {}
    QString texto(quint16 g, quint16 e) const { return decodificarTextoDicom(c.texto(g, e), conjunto).trimmed(); }
    QDate data(quint16 g, quint16 e) const
    {
        return lerData(QString::fromLatin1(c.texto(g, e)), QStringLiteral("yyyyMMdd"));
    }
    int inteiro(quint16 g, quint16 e) const
    {
        bool ok = false;
        const int v = QString::fromLatin1(c.texto(g, e)).trimmed().toInt(&ok);
        return ok ? v : 0;
    }
    char sexo() const { return c.texto(0x0010, 0x0040).trimmed().startsWith('F') ? 'F' : 'M'; }
    // Referring physician, else the patient comments.
    QString indicacao() const
    {
        const QString medico = texto(0x0008, 0x0090);
        return medico.isEmpty() ? texto(0x0010, 0x4000) : medico;
    }

private:
    const CCabecalhoDicom& c;
    QByteArray conjunto;
};

std::shared_ptr<const CCabecalhoDicom> cabecalhoLegivel(const QString& arquivo)
{
    std::shared_ptr<const CCabecalhoDicom> c = CCabecalhoDicom::obter(arquivo);
    return c && c->valido ? c : nullptr;
}

} // namespace

CfrmPaciente::CfrmPaciente(QWidget* pai) : QMainWindow(pai), ui(std::make_unique<Ui::frmPaciente>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* disposicao = new QVBoxLayout(ui->centralwidget);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->addWidget(ui->tabWidget);

    // The sex items in the UI language ('M' and 'F' stay their first letters either way).
    ui->cmbSexo->setItemText(0, textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male")));
    ui->cmbSexo->setItemText(1, textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female")));
    // A date edit at its minimum shows blank and means "no date": a record without a date
    // never shows (nor saves) the date of the record shown before it.
    for (QDateTimeEdit* data : {static_cast<QDateTimeEdit*>(ui->dateDataAtend), static_cast<QDateTimeEdit*>(ui->dateDataNasc)}) {
        data->setMinimumDate(kSemData);
        data->setSpecialValueText(QStringLiteral(" "));
        data->setDate(kSemData);
        data->installEventFilter(this);
        connect(data, &QDateTimeEdit::dateChanged, this, [data] { data->setProperty(kDataProvisoria, false); });
        // Picking a day in the calendar keeps it, today included (the date does not change
        // then, so dateChanged does not tell).
        if (QCalendarWidget* calendario = data->calendarWidget()) {
            connect(calendario, &QCalendarWidget::clicked, this, [data] { data->setProperty(kDataProvisoria, false); });
            connect(calendario, &QCalendarWidget::activated, this, [data] { data->setProperty(kDataProvisoria, false); });
        }
    }
    connect(ui->btnSalvar, &QPushButton::pressed, this, &CfrmPaciente::salvar);
    connect(ui->btnCancelar, &QPushButton::pressed, this, &CfrmPaciente::cancelar);
    connect(ui->btnNovo, &QPushButton::pressed, this, &CfrmPaciente::novo);
    connect(ui->btnBusca, &QPushButton::pressed, this, &CfrmPaciente::Buscar);
    connect(ui->btnFromMolarix, &QPushButton::pressed, this, &CfrmPaciente::fromMolarix);
    // An id the user types is the user's: saving it replaces that record as it stands.
    connect(ui->txtId, &QLineEdit::textEdited, this, [this] { idDoPrograma = false; });
    connect(ui->txtBusca, &QLineEdit::returnPressed, this, &CfrmPaciente::Buscar);
    connect(ui->tableView, &QTableView::doubleClicked, this, &CfrmPaciente::seleciona);
    connect(ui->tableView, &QWidget::customContextMenuRequested, this,
            static_cast<void (CfrmPaciente::*)(const QPoint&)>(&CfrmPaciente::contextMenuEvent));
    listaRaca();
    // The scan's dates belong to the study they were imported from: the form outlives it.
    connect(ExameAberto::instancia(), &ExameAberto::mudou, this, [this] {
        dataNascDoEstudo = QDate();
        dataAtendDoEstudo = QDate();
    });

    modelo = new CPacientePST(this);
    registroAtual = CPaciente();

    CParametros* p = CParametros::getInstancia();
    p->traduzirControles(this);
    setWindowTitle(*buscarTraducao(p->getTraducoes(), QStringLiteral("Paciente.title"), QStringLiteral("Paciente"),
                                   QString()));

    mostrarRegistro(registroAtual);
    ui->tableView->setModel(modelo);
    ui->tableView->resizeColumnsToContents();
    ajustarIdioma();
}

CfrmPaciente::~CfrmPaciente() = default;

bool CfrmPaciente::eventFilter(QObject* objeto, QEvent* evento)
{
    // A blank date edit entered by the user starts from today so that a date can be typed or
    // picked; left without a change, it is blank again.
    auto* data = qobject_cast<QDateTimeEdit*>(objeto);
    if (data && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonPress) &&
        data->date() <= kSemData) {
        data->setDate(QDate::currentDate());
        data->setProperty(kDataProvisoria, true);
    } else if (data && evento->type() == QEvent::KeyPress) {
        const QString tecla = static_cast<QKeyEvent*>(evento)->text();
        const bool digito = tecla.size() == 1 && tecla.at(0).isDigit();
        const bool depoisDeDigito = data->property(kUltimaTeclaDigito).toBool();
        data->setProperty(kUltimaTeclaDigito, digito);
        if (data->property(kDataProvisoria).toBool()) {
            // A key typed into the field confirms what it shows; a digit starts the date
            // from its first section, so that what is typed replaces today's day (Shift+Tab
            // enters the field at its last section, the year or the seconds).
            data->setProperty(kDataProvisoria, false);
            if (digito && data->sectionCount() > 0) {
                data->setCurrentSectionIndex(0);
                data->setSelectedSection(data->sectionAt(0));
            }
        } else if (depoisDeDigito && tecla.size() == 1 && tecla.at(0).isPrint() && !tecla.at(0).isLetterOrNumber()) {
            // A full section moves on to the next by itself: the separator typed after it
            // ("15/03/1990") must not skip that next section too.
            const QLineEdit* linha = data->findChild<QLineEdit*>();
            const int inicio = linha ? (linha->hasSelectedText() ? linha->selectionStart() : linha->cursorPosition()) : 0;
            if (linha && inicio > 0 && linha->text().at(inicio - 1) == tecla.at(0))
                return true;
        }
    } else if (data && evento->type() == QEvent::FocusOut && data->property(kDataProvisoria).toBool() &&
               static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
        data->setDate(kSemData);
        data->setProperty(kDataProvisoria, false);
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CfrmPaciente::ajustarIdioma()
{
    if (!inglesEua())
        return;
    ui->dateDataAtend->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    ui->dateDataNasc->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    ui->label_7->setText(QStringLiteral("m/d/y"));
    ui->label_8->setText(QStringLiteral("m/d/y"));
}

void CfrmPaciente::listaRaca()
{
    CRacaPST racas;
    ui->cmbRaca->clear();
    for (const CRaca* r : racas.registros)
        ui->cmbRaca->addItem(QString::fromLatin1(r->nome), r->id);
    ui->cmbRaca->model()->sort(0, Qt::AscendingOrder);
    ui->cmbRaca->setCurrentIndex(ui->cmbRaca->count() > 0 ? 0 : -1);
}

QString CfrmPaciente::nomeParaMostrar(const QByteArray& nomeRegistro)
{
    // A record holds a name in its Latin-1 form ("?" for the letters it cannot hold); when
    // that is the form of the open study's whole name, the form shows the whole name.
    const QString doRegistro = QString::fromLatin1(nomeRegistro);
    CControleExame* c = estudoAberto();
    if (!c || !c->projeto)
        return doRegistro;
    const QString doEstudo = c->projeto->nomePaciente().trimmed();
    if (doEstudo.isEmpty() || caracteresForaDoCampo(doEstudo).isEmpty())
        return doRegistro;
    const QByteArray campo = nomeRegistro.trimmed();
    for (const QString& inteiro : {doEstudo, nomeDePessoa(doEstudo), RegrasCadastroPaciente::nomeParaRegistro(doEstudo)})
        if (textoParaCampo(inteiro, LARGURA_TEXTO).trimmed() == campo)
            return inteiro;
    return doRegistro;
}

void CfrmPaciente::mostrarRegistro(const CPaciente& registro)
{
    idDoPrograma = false;
    ui->txtId->setText(QString::number(registro.id));
    ui->txtNome->setText(nomeParaMostrar(registro.nome));
    ui->txtIndicacao->setText(QString::fromLatin1(registro.indicacao));
    // A date the record lacks leaves the scan's date in its field (none without an import).
    const QDate atend = registro.dataAtend.isValid() ? registro.dataAtend : dataAtendDoEstudo;
    const QDate nasc = registro.dataNasc.isValid() ? registro.dataNasc : dataNascDoEstudo;
    ui->dateDataAtend->setDate(atend.isValid() ? atend : kSemData);
    ui->dateDataNasc->setDate(nasc.isValid() ? nasc : kSemData);
    ui->cmbSexo->setCurrentIndex(registro.sexo == 'M' ? 0 : 1);
    ui->cmbRaca->setCurrentIndex(registro.idRaca == 0 && ui->cmbRaca->count() > 0
                                     ? 0
                                     : ui->cmbRaca->findData(registro.idRaca));
    // The age of the dates the form shows (and saves).
    const bool datas = nasc.isValid() && atend.isValid();
    ui->lblIdade->setText(datas ? textoIdade(QString::fromLatin1(textoData(nasc)), QString::fromLatin1(textoData(atend)),
                                             CParametros::getInstancia()->idioma.startsWith(QLatin1String("pt")))
                                : QString());
}

void CfrmPaciente::novo()
{
    CPaciente registro;
    registro.id = modelo->proximoId();
    if (CControleExame* c = estudoAberto(); c && c->projeto)
        registro.nome = c->projeto->paciente;
    registroAtual = registro;
    mostrarRegistro(registroAtual);
}

void CfrmPaciente::trocarModelo(CPacientePST* novoModelo)
{
    CPacientePST* antigo = modelo;
    modelo = novoModelo;
    ui->tableView->setModel(modelo);
    ui->tableView->resizeColumnsToContents();
    if (antigo != modelo)
        delete antigo;
}

void CfrmPaciente::salvar()
{
    using Regras = RegrasCadastroPaciente;
    CParametros* p = CParametros::getInstancia();
    const QPointer<CfrmPaciente> viva(this);
    Regras::Formulario f;
    f.id = ui->txtId->text();
    f.nome = ui->txtNome->text();
    f.indicacao = ui->txtIndicacao->text();
    f.dataNasc = dataDoCampo(ui->dateDataNasc);
    f.dataAtend = dataDoCampo(ui->dateDataAtend);
    f.sexo = ui->cmbSexo->currentText().startsWith(QLatin1Char('F')) ? 'F' : 'M';
    f.idRaca = ui->cmbRaca->currentIndex() >= 0 ? ui->cmbRaca->currentData().toInt() : 0;
    switch (Regras::recusa(f)) {
    case Regras::Recusa::NomeLongo:
        p->mostrarMensagem(textoIdioma(QStringLiteral("Nome maior que 50 chars"), QStringLiteral("Name longer than 50 chars")),
                           QStringLiteral("ltr.nomelongo"));
        return;
    case Regras::Recusa::IndicacaoLonga:
        p->mostrarMensagem(textoIdioma(QStringLiteral("Indicacao maior que 50 chars"),
                                       QStringLiteral("Dentist name longer than 50 chars")),
                           QStringLiteral("ltr.indicacaolonga"));
        return;
    case Regras::Recusa::Nenhuma: break;
    }

    // Characters the record cannot hold are named before anything is written (the study's
    // plan keeps the whole name).
    const QString caracteres = Regras::caracteresForaDoRegistro(f);
    if (!caracteres.isEmpty()) {
        // What the record will hold instead (a letter's base letter where it has one, else "?").
        const QString guardado = Regras::textoGuardadoNoRegistro(f);
        const QMessageBox::StandardButton resposta = Perguntador::atual()->pergunta(
            this, windowTitle(),
            textoIdioma(QStringLiteral("Estes caracteres não cabem no registro do paciente (texto Latin-1): %1\n"
                                       "O registro guarda: %2\nO plano do estudo guarda o nome inteiro.\nGravar assim mesmo?"),
                        QStringLiteral("These characters cannot be stored in the patient record (Latin-1 text): %1\n"
                                       "The record stores: %2\nThe study's plan keeps the whole name.\nSave anyway?"))
                .arg(caracteres, guardado),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (!viva || resposta != QMessageBox::Yes)
            return;
    }

    // The name as typed: the record keeps its field form, the study's plan the whole name.
    const QString nomeDigitado = f.nome.trimmed();
    // The whole register (the table may show only a search's results).
    const CPacientePST cadastro;
    const CPaciente r = Regras::registroDoFormulario(registroAtual, f, cadastro);
    const QString arquivo = QStringLiteral("%1.pac").arg(r.id);
    // Another patient's record is replaced only when the user says so.
    if (const CPaciente* existente = Regras::outroPacienteSubstituido(cadastro, r, idDoPrograma)) {
        const int resposta = Perguntador::atual()->pergunta(
            this, windowTitle(),
            textoIdioma(QStringLiteral("O registro %1 do cadastro é de %2.\nSubstituí-lo por %3?"),
                        QStringLiteral("Record %1 of the register belongs to %2.\nReplace it with %3?"))
                .arg(QString::number(r.id), QString::fromLatin1(existente->nome).trimmed(),
                     QString::fromLatin1(r.nome).trimmed()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No: nothing is written and the form stays for another id.
        if (!viva || resposta != QMessageBox::Yes)
            return;
    }
    if (!modelo->salvarArquivo(arquivo, r)) {
        p->mostrarMensagem(textoIdioma(QStringLiteral("Não foi possível gravar %1"), QStringLiteral("Could not write %1"))
                               .arg(modelo->caminho(arquivo, true)));
        return;
    }
    registroAtual = r;
    trocarModelo(new CPacientePST(this));
    if (const CPaciente* gravado = buscarPorId(modelo, r.id))
        registroAtual = *gravado;
    mostrarRegistro(registroAtual);
    const Regras::NomeSalvo nome = Regras::nomeSalvo(nomeDigitado, registroAtual.nome);
    ui->txtNome->setText(nome.texto);

    // The open study takes the patient; a study that belongs to someone else changes hands
    // only when the user says so, and is told when it did.
    CControleExame* c = estudoAberto();
    if (c && c->projeto) {
        CProjeto* projeto = c->projeto;
        const Regras::Troca troca = Regras::troca(*projeto, nome.texto, registroAtual.id);
        if (troca.perguntar) {
            // Names as long as a line of the question; the whole ones are in the form and the bar.
            const QString novoDono = textoAbreviado(troca.novoDono, kNomeNaPergunta);
            const QString dono = textoAbreviado(troca.donoAtual, kNomeNaPergunta);
            const int resposta = Perguntador::atual()->pergunta(
                this, windowTitle(),
                textoIdioma(QStringLiteral("Colocar %1 no estudo aberto de %2?"), QStringLiteral("Put %1 on the open study of %2?"))
                    .arg(novoDono, dono),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (!viva)
                return;
            if (resposta != QMessageBox::Yes) {
                // The record is saved; the study keeps its patient and the form stays open.
                return;
            }
            p->mostrarMensagem(textoIdioma(QStringLiteral("O estudo aberto agora é de %1 (antes: %2)."),
                                           QStringLiteral("The open study now belongs to %1 (before: %2)."))
                                   .arg(novoDono, dono));
            if (!viva)
                return;
        }
        Regras::colocarNoEstudo(*projeto, registroAtual, nome, troca);
        c->modificado = true;
        const bool gravado = c->salvarProjeto();
        if (!viva)
            return;
        if (auto* principal = qobject_cast<VUXQuilm*>(janela.data()))
            principal->setDadosPacTB();
        // The slice views' patient captions too, shown again with the new data (they
        // show for a while after the study opens, long past by the time the form is saved).
        if (c->conjuntoCortes)
            c->conjuntoCortes->reexibirDadosPaciente();
        if (!gravado)
            return;   // the save told why; the form stays for another try
        if (!QFileInfo::exists(frmAparelho::arquivoAparelho(QString::fromLatin1(projeto->aparelho))))
            abrirAparelho(janela ? janela.data() : parentWidget());
        if (!viva)
            return;
    }
    close();
}

void CfrmPaciente::cancelar()
{
    close();
}

void CfrmPaciente::Buscar()
{
    auto* encontrados = new CPacientePST(this);
    encontrados->buscar(ui->txtBusca->text());
    trocarModelo(encontrados);
}

void CfrmPaciente::seleciona(const QModelIndex& indice)
{
    if (!indice.isValid() || !modelo)
        return;
    const int id = modelo->index(indice.row(), 0).data().toInt();
    const CPaciente* r = buscarPorId(modelo, id);
    if (!r)
        return;
    registroAtual = *r;
    mostrarRegistro(registroAtual);
    ui->tabWidget->setCurrentWidget(ui->tabCadastro);
}

void CfrmPaciente::contextMenuEvent(const QPoint&)
{
    const QPointer<CfrmPaciente> viva(this);
    QMenu menu(this);
    QAction* excluir = menu.addAction(textoIdioma(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    QAction* escolhida = menu.exec(QCursor::pos());
    if (viva && escolhida == excluir)
        excluirRegistro();
}

void CfrmPaciente::excluirRegistro()
{
    // Only the row the table shows as current; none (a click beside the rows) deletes nothing.
    const QModelIndex atual = ui->tableView->currentIndex();
    if (!modelo || !atual.isValid())
        return;
    const int id = modelo->index(atual.row(), 0).data().toInt();
    if (!buscarPorId(modelo, id))
        return;
    const QString arquivo = modelo->caminho(QStringLiteral("%1.pac").arg(id), true);
    if (!QFile::remove(arquivo) && QFileInfo::exists(arquivo)) {
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("Não foi possível excluir %1"), QStringLiteral("Could not delete %1")).arg(arquivo));
        return;
    }
    trocarModelo(new CPacientePST(this));
    registroAtual = modelo->registros.isEmpty() ? CPaciente() : *modelo->registros.last();
    mostrarRegistro(registroAtual);
}

void CfrmPaciente::fromMolarix()
{
    auto* principal = qobject_cast<VUXQuilm*>(janela.data());
    ui->txtNome->setText(principal ? principal->nomePaciente : QString());
    ui->txtIndicacao->setText(principal ? principal->indicacao : QString());
}

QString CfrmPaciente::nomeDePessoa(const QString& nomeDicom)
{
    return RegrasCadastroPaciente::nomeDePessoa(nomeDicom);
}

bool CfrmPaciente::lerPacienteDicom(const QString& arquivo, CPaciente* registro)
{
    const std::shared_ptr<const CCabecalhoDicom> c = cabecalhoLegivel(arquivo);
    if (!c || !registro)
        return false;
    const TextosDicom d(*c);
    registro->nome = textoParaCampo(d.texto(0x0010, 0x0010), 52);
    registro->id = d.inteiro(0x0010, 0x0020);
    registro->dataNasc = d.data(0x0010, 0x0030);
    registro->sexo = d.sexo();
    registro->dataAtend = d.data(0x0008, 0x0020);
    registro->indicacao = textoParaCampo(d.indicacao(), 55);
    return true;
}

void CfrmPaciente::importarDicom()
{
    CControleExame* c = estudoAberto();
    if (!c || !c->projeto)
        return;
    const CProjeto& projeto = *c->projeto;
    CPaciente& r = registroAtual;
    QString nome;
    QString indicacao;

    // The first file of the study folder that reads as DICOM.
    std::shared_ptr<const CCabecalhoDicom> cabecalho;
    for (const QString& arquivo : CDicomInfoPST::arquivosDicom(c->pastaExame)) {
        const QString caminho = c->pastaExame + QLatin1Char('/') + arquivo;
        if (QFileInfo(caminho).isFile() && (cabecalho = cabecalhoLegivel(caminho)))
            break;
    }
    if (cabecalho) {
        const TextosDicom d(*cabecalho);
        nome = projeto.paciente.size() > 1 ? projeto.nomePaciente() : d.texto(0x0010, 0x0010);
        r.id = projeto.seqAtend > 0 ? projeto.seqAtend : d.inteiro(0x0010, 0x0020);
        r.dataNasc = dataCompleta(projeto.dataNasc) ? lerData(QString::fromLatin1(projeto.dataNasc), kFormatoData)
                                                    : d.data(0x0010, 0x0030);
        r.sexo = d.sexo();
        r.dataAtend = dataCompleta(projeto.dataAtend) ? lerData(QString::fromLatin1(projeto.dataAtend), kFormatoData)
                                                      : d.data(0x0008, 0x0020);
        indicacao = d.indicacao();
        if (indicacao.isEmpty() || indicacao == QLatin1String("-^-"))
            indicacao = d.texto(0x0008, 0x0080);
        if (projeto.indicacao.size() > 1)
            indicacao = QString::fromLatin1(projeto.indicacao);
    } else {
        nome = projeto.nomePaciente();
        r.id = projeto.seqAtend;
        r.dataNasc = lerData(QString::fromLatin1(projeto.dataNasc), kFormatoData);
        r.dataAtend = lerData(QString::fromLatin1(projeto.dataAtend), kFormatoData);
        r.sexo = projeto.sexo == 'F' ? 'F' : 'M';
        indicacao = QString::fromLatin1(projeto.indicacao);
    }

    // What is still missing, from the study's DICOM summary.
    if (CDicomInfoPST* info = c->dadosProjeto ? c->dadosProjeto->getDicomInfo() : nullptr) {
        const CElementoDicom* e = nullptr;
        if (nome.isEmpty() && (e = info->buscarElemento(QStringLiteral("0010,0010"))))
            nome = e->valor.trimmed();
        if (r.id == 0 && (e = info->buscarElemento(QStringLiteral("0010,0020"))))
            r.id = e->valor.trimmed().toInt();
        if (!dataCompleta(projeto.dataNasc) && (e = info->buscarElemento(QStringLiteral("0010,0030"))))
            r.dataNasc = lerData(e->valor, kFormatoData);
        if (!dataCompleta(projeto.dataAtend) && (e = info->buscarElemento(QStringLiteral("0008,0020"))))
            r.dataAtend = lerData(e->valor, kFormatoData);
        if (indicacao.isEmpty() && (e = info->buscarElemento(QStringLiteral("0008,0090")))) {
            indicacao = e->valor.trimmed();
            if (indicacao.isEmpty() && (e = info->buscarElemento(QStringLiteral("0010,4000"))))
                indicacao = e->valor.trimmed();
            if (indicacao.isEmpty())
                indicacao = QString::fromLatin1(projeto.indicacao);
        }
    }

    // Given name before family name, cut in its DICOM order to what the study's record holds
    // (the family name is never what is cut); the indication as much as the record holds.
    r.nome = textoParaCampo(RegrasCadastroPaciente::nomeParaRegistro(nome), LARGURA_TEXTO);
    r.indicacao = textoParaCampo(indicacao, LARGURA_TEXTO);
    dataNascDoEstudo = r.dataNasc;
    dataAtendDoEstudo = r.dataAtend;
    mostrarRegistro(r);
    idDoPrograma = true;
}

CfrmPaciente* abrirPacienteRegistro(QWidget* principal, bool importar)
{
    // The one already open is brought forward; a closed one is on its way out.
    CfrmPaciente* janela = nullptr;
    if (principal)
        for (CfrmPaciente* aberta : principal->findChildren<CfrmPaciente*>(QString(), Qt::FindDirectChildrenOnly))
            if (aberta->isVisible())
                janela = aberta;
    const bool nova = !janela;
    if (!janela) {
        janela = new CfrmPaciente(principal);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->janela = principal;
    }
    if (importar)
        janela->importarDicom();
    janela->show();
    if (nova && principal && principal->isVisible()) {
        // In the main window's lower right corner, over the tool tabs and the last pane rather
        // than the 3-D pane, so that the study's first pictures stay in view while the form
        // is filled in. The form's frame is taken to be as wide as the main window's.
        const QRect area = principal->frameGeometry();
        const QMargins moldura(principal->geometry().left() - area.left(), principal->geometry().top() - area.top(),
                               area.right() - principal->geometry().right(),
                               area.bottom() - principal->geometry().bottom());
        QRect limite = area;
        if (const QScreen* tela = principal->screen())
            limite &= tela->availableGeometry();
        const QSize tamanho = janela->size().grownBy(moldura);
        // (A window's position is that of its frame.)
        janela->move(std::max(limite.left(), limite.right() + 1 - tamanho.width()),
                     std::max(limite.top(), limite.bottom() + 1 - tamanho.height()));
    }
    janela->raise();
    janela->activateWindow();
    return janela;
}
