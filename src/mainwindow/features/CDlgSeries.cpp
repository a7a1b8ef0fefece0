#include "CDlgSeries.h"

#include "CContexto.h"
#include "CDicomInfoPST.h"
#include "CFatias.h"
#include "CLeitorDicomRapido.h"
#include "CParametros.h"
#include "ExportacaoDicom.h"
#include "FuncoesJanela.h"
#include "LeituraDicom.h"
#include "SeriesDicom.h"

#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkPointData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>

namespace {

// The main window among the top-level widgets (a pointer kept elsewhere could outlive it).
QWidget* janelaPrincipal()
{
    return buscarJanelaWidget(QStringLiteral("VUXQuilm"));
}

} // namespace

CDlgSeries::CDlgSeries(const QString& titulo, QWidget* pai, const QList<CSerieDicom*>& lista_)
    : CGUIGrid(titulo, pai), series(lista_)
{
    QWidget* principal = janelaPrincipal();
    const int largura = principal ? principal->width() : 800;
    const int altura = principal ? principal->height() : 600;
    dialogo->setMinimumWidth(largura / 2);
    dialogo->setMinimumHeight(altura / 2);
    dialogo->setWindowTitle(titulo);

    lista = new QListWidget();
    lista->setObjectName(QStringLiteral("lstSeries"));
    for (const CSerieDicom* s : series)
        lista->addItem(s->texto);
    connect(lista, SIGNAL(currentRowChanged(int)), this, SLOT(lwItemClique(int)));

    widgetPreview = new QVTKOpenGLNativeWidget();
    widgetPreview->setObjectName(QStringLiteral("previewSerie"));
    lista->setMaximumWidth(largura / 3);
    adicionarLinha3(lista, widgetPreview, nullptr);
    // The preview takes the room the list leaves.
    widgetPreview->setMinimumSize(300, 300);
    grade->setColumnStretch(1, 1);

    preview = std::make_unique<CFatias>();
    preview->setRenderWindow(widgetPreview->renderWindow(), false);
    preview->renderizar();
}

CDlgSeries::~CDlgSeries()
{
    // The pane's renderer (its painter) and its interactor style point back at the pane:
    // the preview window, which the dialog keeps, must not reach them once it is gone.
    if (!preview)
        return;
    if (vtkRenderWindow* janela = preview->getRenderWindow()) {
        if (vtkRenderer* r = preview->getRenderer())
            janela->RemoveRenderer(r);
        if (vtkRenderWindowInteractor* i = janela->GetInteractor())
            i->SetInteractorStyle(nullptr);
    }
}

void CDlgSeries::lwItemClique(int row)
{
    if (row < 0 || row >= series.size() || !series[row] || series[row]->arquivos.empty())
        return;
    const std::vector<std::string>& arquivos = series[row]->arquivos;
    arquivoPreview = QFile::decodeName(QByteArray::fromStdString(arquivos[arquivos.size() / 2]));
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    // A sheared (gantry-tilted) slice shows nothing; any other is read by the program's own
    // reader, which proves the file before decoding it.
    if (!lerInclinacaoGantry(arquivoPreview)) {
        auto leitor = vtkSmartPointer<CLeitorDicomRapido>::New();
        leitor->setArquivos({arquivoPreview});
        leitor->Update();
        if (leitor->erro().isEmpty() && leitor->GetOutput()->GetNumberOfPoints() > 0) {
            imagem->ShallowCopy(leitor->GetOutput());
            double faixa[2] = {0, 1};
            imagem->GetScalarRange(faixa);
            preview->getPropriedade()->SetColorWindow(std::max(1.0, faixa[1] - faixa[0]));
            preview->getPropriedade()->SetColorLevel((faixa[0] + faixa[1]) / 2);
        }
    }
    preview->setImagem(imagem);
    preview->renderizar();
}

QString escolherSerieDicom(const QList<CSerieDicom*>& series)
{
    if (series.isEmpty())
        return QString();
    QString texto;
    QPointer<QDialog> dialogo;
    {
        CDlgSeries dlg(QStringLiteral("Dicom Series"), nullptr, series);
        dlg.adicionarBotaoOk();
        dialogo = dlg.getDialogo();
        // The reader has set the wait cursor: lifted while the user chooses.
        const bool aguardando = QApplication::overrideCursor() != nullptr;
        if (aguardando)
            QApplication::restoreOverrideCursor();
        const int resultado = dlg.mostrarModal();
        if (aguardando)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        if (resultado == 1) {
            QListWidget* lista = dlg.getLista();
            const int linha = lista->currentRow() >= 0 ? lista->currentRow() : 0;
            texto = lista->item(linha)->text();
        }
    }
    // The preview pane is gone; its window goes with the dialog.
    delete dialogo.data();
    return texto;
}

bool converterPastaDicomComProgresso(const QString& pasta, bool separar)
{
    if (separar)
        separarSeriesDicom(pasta);
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> rotulo =
        p->traduzir(QStringLiteral("Convertendo aguarde..."), QStringLiteral("msg.convertendoAguarde"), QString());
    const std::unique_ptr<QString> cancelar =
        p->traduzir(QStringLiteral("Cancelar"), QStringLiteral("ltr.cancel"), QString());
    auto progresso = std::make_unique<QProgressDialog>(*rotulo, *cancelar, 0, 100, janelaPrincipal());
    progresso->setCancelButton(nullptr);
    progresso->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    progresso->setMinimumSize(250, 100);
    progresso->setMaximumSize(250, 100);
    progresso->setWindowModality(Qt::WindowModal);
    progresso->setValue(0);
    progresso->show();
    // In place: the unconverted files go to the folder's "backup" sub-folder.
    const ResultadoExportacao r = converterPastaDicom(pasta, QString(), 0, false, false, progresso.get());
    progresso->close();
    const QString falhas = mensagemFalhasExportacao(r);
    if (!falhas.isEmpty())
        p->mostrarMensagem(falhas);
    return falhas.isEmpty();
}
