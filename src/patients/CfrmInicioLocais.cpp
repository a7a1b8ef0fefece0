// The start window's local studies: the patient table of the study folders below a chosen
// folder and the study galleries (examples, a chosen folder, courses). Both are read on a
// worker thread; rows and tiles appear in order as they are read.
#include "CfrmInicio.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CTarefaFundo.h"
#include "CacheNomesPasta.h"
#include "VUXQuilm.h"
#include "VarreduraEstudos.h"
#include "ui_CfrmInicio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>

namespace {

// Rows and tiles go to the window in batches: the first one early (a screen's worth), then
// at most every 150 ms, so a large scan neither waits to show nor floods the event loop.
class Lotes
{
public:
    bool hora(int pendentes)
    {
        if (pendentes == 0)
            return false;
        if (!m_primeiro)
            return pendentes >= 24 || m_relogio.elapsed() > 150;
        return m_relogio.elapsed() > 150;
    }
    void entregue()
    {
        m_primeiro = true;
        m_relogio.restart();
    }
    Lotes() { m_relogio.start(); }

private:
    bool m_primeiro = false;
    QElapsedTimer m_relogio;
};

struct Ladrilho
{
    QString pasta;
    QString texto;
    QString miniatura;
    QImage imagem;
};

} // namespace

QString CfrmInicio::pastaVarredura() const
{
    if (ui->cmbPasta->currentIndex() == 1)
        return ui->cmbPasta->currentText();
    // The first entry names the configured folder itself (shown by its path); the doubled
    // separators go, so the rows show and open plain paths.
    const QString raiz = CParametros::getInstancia()->caminhoDicom;
    if (ui->cmbPasta->currentIndex() == 0)
        return QDir::cleanPath(raiz + QLatin1Char('/')) + QLatin1Char('/');
    return QDir::cleanPath(QStringLiteral("%0/%1").arg(raiz, ui->cmbPasta->currentText())) + QLatin1Char('/');
}

namespace {

// The row of the study open in the main window, when it lies outside the folder scanned
// (a study opened from anywhere is still the user's patient); false when there is none.
bool linhaEstudoAberto(const QString& pastaVarrida, LinhaPaciente* linha)
{
    const CControleExame* c = CParametros::getInstancia()->controleExame;
    if (!c || !c->projeto || c->pastaExame.isEmpty())
        return false;
    const QString pasta = QDir::cleanPath(c->pastaExame);
    const QString varrida = QFileInfo(pastaVarrida).canonicalFilePath();
    const QString canonica = QFileInfo(pasta).canonicalFilePath();
    if (!varrida.isEmpty() && !canonica.isEmpty() && (canonica + QLatin1Char('/')).startsWith(varrida + QLatin1Char('/')))
        return false;   // the scan lists it
    *linha = LinhaPaciente();
    linha->pasta = pasta;
    linha->numero = c->projeto->seqAtend;
    linha->nome = c->projeto->nomePaciente().trimmed();
    if (linha->nome.isEmpty())
        linha->nome = pasta;
    linha->indicacao = QString::fromLatin1(c->projeto->indicacao);
    linha->data = QDate::fromString(QString::fromLatin1(c->projeto->dataAtend), QStringLiteral("dd/MM/yyyy"));
    return true;
}

void inserirLinha(QTableWidget* t, const LinhaPaciente& l)
{
    const int r = t->rowCount();
    t->insertRow(r);
    auto* numero = new QTableWidgetItem(QString::number(l.numero));
    numero->setData(Qt::StatusTipRole, l.pasta);
    t->setItem(r, 0, numero);
    t->setItem(r, 1, new QTableWidgetItem(l.nome));
    t->setItem(r, 2, new QTableWidgetItem(l.indicacao));
    t->setItem(r, 3, new QTableWidgetItem(
                         l.data.isValid() ? QLocale::system().toString(l.data, CParametros::getInstancia()->formatoData)
                                          : QString()));
    t->setItem(r, 4, new QTableWidgetItem(l.pasta));
    t->setItem(r, 5, new QTableWidgetItem(QString()));
}

} // namespace

void CfrmInicio::listarPastas()
{
    const QString raiz = CParametros::getInstancia()->caminhoDicom;
    const QStringList subpastas = QDir(raiz).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    // The configured folder is shown by its path, not as a bare "/".
    const QString propria = raiz.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(raiz);
    QStringList entradas{propria, QStringLiteral("c:/dicom/"), QStringLiteral("Tavu Cloud")};
    entradas += subpastas;
    {
        // Filling lists nothing; the selection below does.
        const QSignalBlocker bloqueio(ui->cmbPasta);
        ui->cmbPasta->clear();
        ui->cmbPasta->addItems(entradas);
        ui->cmbPasta->setCurrentIndex(-1);
    }
    // The fixed Windows folder "c:/dicom/" is chosen where it exists; elsewhere the
    // configured DICOM folder, so the table does not open on a folder that cannot be.
    ui->cmbPasta->setCurrentIndex(QFileInfo(ui->cmbPasta->itemText(1)).isDir() ? 1 : 0);
}

void CfrmInicio::prepararGridPacientes(int linhas)
{
    QTableWidget* t = ui->grdPacientes;
    t->clear();
    t->setColumnCount(6);
    t->setRowCount(linhas);
    t->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Codigo"), QStringLiteral("Id")),
                                  textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                                  textoIdioma(QStringLiteral("Indicacao"), QStringLiteral("Doctor")),
                                  textoIdioma(QStringLiteral("Data Atend"), QStringLiteral("Exam Date")),
                                  textoIdioma(QStringLiteral("Exames"), QStringLiteral("Exams")),
                                  textoIdioma(QStringLiteral("Detalhes"), QStringLiteral("Details"))});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->setColumnWidth(0, 70);
    t->setColumnWidth(1, 260);
    t->setColumnWidth(2, 180);
    t->setColumnWidth(3, 100);
    t->setColumnWidth(4, 320);
}

void CfrmInicio::listarPacientesDicom()
{
    const QString pasta = pastaVarredura();
    const QString filtro = ui->txtNome->text();
    prepararGridPacientes(0);
    LinhaPaciente aberto;
    if (linhaEstudoAberto(pasta, &aberto) && passaFiltroNome(aberto, filtro))
        inserirLinha(ui->grdPacientes, aberto);
    ui->prgVarredura->setRange(0, 0);
    QPointer<CfrmInicio> janela(this);
    tarefaTabela->iniciar(
        [pasta, filtro, janela](const CTarefaFundo::Canal& canal) {
            const QVector<EntradaEstudo> entradas = procurarEstudos(pasta, canal.sinal());
            const int total = entradas.size();
            canal.entregar([janela, total] { janela->ui->prgVarredura->setRange(0, qMax(total, 1)); });
            QVector<LinhaPaciente> lote;
            Lotes lotes;
            for (int i = 0; i < total && !canal.cancelado(); ++i) {
                LinhaPaciente linha;
                if (lerLinhaPaciente(entradas[i], &linha) && passaFiltroNome(linha, filtro))
                    lote.append(linha);
                if (lotes.hora(lote.size()) || i + 1 == total) {
                    canal.entregar([janela, lote, feitas = i + 1] {
                        QTableWidget* t = janela->ui->grdPacientes;
                        t->setUpdatesEnabled(false);
                        for (const LinhaPaciente& l : lote)
                            inserirLinha(t, l);
                        t->setUpdatesEnabled(true);
                        janela->ui->prgVarredura->setValue(feitas);
                    });
                    lote.clear();
                    lotes.entregue();
                }
            }
        });
}

void CfrmInicio::grdPacientesDblClick(const QModelIndex& idx)
{
    QTableWidgetItem* item = ui->grdPacientes->item(idx.row(), 0);
    if (!item)
        return;
    // A cloud case opens its copy on disk (downloaded first when there is none).
    const QString remoto = item->data(PAPEL_REMOTO).toString();
    if (!remoto.isEmpty()) {
        abrirCasoNuvem(remoto, true);
        return;
    }
    const QString pasta = item->data(Qt::StatusTipRole).toString();
    if (!pasta.isEmpty())
        abrirNoPrincipal(pasta, -1);
}

void CfrmInicio::pastaClick(int)
{
    if (sender() == ui->cmbPastaCursos) {
        popularExemplos(1);
        return;
    }
    if (ui->cmbPasta->currentIndex() > 0 && ui->cmbPasta->currentText() == QLatin1String("Tavu Cloud")) {
        // The cloud service's cases replace the local rows; no local folder is scanned.
        tarefaTabela->cancelar();
        if (ui->cmbClinica->count() == 0)
            parseListaClinicas();
        abrirCloud(true);
        return;
    }
    listarPacientesDicom();
}

void CfrmInicio::popularPastas(QString* pasta, QListWidget* ctr)
{
    if (!ctr)
        return;
    // 1.
    ctr->clear();
    ctr->setSortingEnabled(false);
    const QString raiz = pasta ? *pasta : QString();
    const QString formato = CParametros::getInstancia()->formatoData;
    const QSize tamanho = ctr->iconSize();
    QPointer<QListWidget> lista(ctr);
    QPointer<CfrmInicio> janela(this);
    ui->prgVarredura->setRange(0, 0);
    tarefaGaleria->iniciar([raiz, formato, tamanho, lista, janela](const CTarefaFundo::Canal& canal) {
        // 2. - 4.
        const QStringList pastas = procurarPastasProjeto(raiz, canal.sinal());
        const int total = pastas.size();
        canal.entregar([janela, total] { janela->ui->prgVarredura->setRange(0, qMax(total, 1)); });
        // 5.
        CacheNomesPasta nomes;
        QVector<Ladrilho> lote;
        Lotes lotes;
        for (int i = 0; i < total && !canal.cancelado(); ++i) {
            const QString& f = pastas[i];
            CProjeto projeto;
            CProjetoPST().lerProjeto(nomes.achar(f, QStringLiteral("paciente.cef")), false, projeto);
            Ladrilho l;
            l.pasta = f;
            l.texto = textoItemEstudo(projeto, f, formato);
            l.miniatura = miniaturaEstudo(f, &nomes);
            l.imagem = lerMiniatura(l.miniatura, tamanho);
            lote.append(l);
            if (lotes.hora(lote.size()) || i + 1 == total) {
                canal.entregar([janela, lista, lote, feitos = i + 1] {
                    if (lista) {
                        for (const Ladrilho& l : lote) {
                            auto* item = new QListWidgetItem(l.texto);
                            item->setToolTip(l.pasta);
                            item->setData(Qt::StatusTipRole, l.pasta);
                            item->setData(PAPEL_MINIATURA, l.miniatura);
                            if (!l.imagem.isNull())
                                item->setIcon(QIcon(QPixmap::fromImage(l.imagem)));
                            item->setForeground(QBrush(Qt::white));
                            lista->addItem(item);
                        }
                    }
                    janela->ui->prgVarredura->setValue(feitos);
                });
                lote.clear();
                lotes.entregue();
            }
        }
    });
}

void CfrmInicio::lstExamplesDoubleClick(QListWidgetItem* item) { selecionaRecente(item); }

void CfrmInicio::atualizarProgresso()
{
    const bool ativo = tarefaTabela->emAndamento() || tarefaGaleria->emAndamento();
    ui->prgVarredura->setVisible(ativo);
    ui->btnCancelarVarredura->setVisible(ativo);
}

void CfrmInicio::cancelarVarreduras()
{
    tarefaTabela->cancelar();
    tarefaGaleria->cancelar();
}
