// Drops onto the main window.
#include "ArrastarSoltar.h"

#include "CControleExame.h"
#include "RegistroJanelas.h"
#include "ResolvedorCaminho.h"
#include "VUXQuilm.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

// Turns a drop on the main window into calls that open a study or add files to the open one. The
// drop handler reads either URLs or the source list's selected item, reduces them to local paths
// and finds the pane under the cursor. The routing function then sees the window only through the
// destination interface, whose adapter asks for the current exam controller on each call. With no
// study open, the first path must be opened before the others can be added.
const char* const formatoItensArrastados = "application/x-qabstractitemmodeldatalist";

QString caminhoLocal(const QString& caminho)
{
    if (caminho.isEmpty() || QFileInfo::exists(caminho))
        return caminho;
    // The path as given is tested first because a backslash is a legal file-name character on some
    // systems; replacing it at once would lose such names.
    QString barras = caminho;
    barras.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo::exists(barras))
        return barras;
    const QString resolvido = ResolvedorCaminho::resolver(barras);
    if (QFileInfo::exists(resolvido))
        return resolvido;
    return caminho;
}

QString caminhoLocal(const QUrl& url)
{
    // A URL without a scheme is treated as a plain path. Other non-file schemes, such as http,
    // give an empty string, which caminhosSoltos leaves out.
    if (!url.isLocalFile())
        return url.scheme().isEmpty() ? caminhoLocal(url.toString(QUrl::PreferLocalFile)) : QString();
    // toLocalFile reads the escaped bytes as UTF-8, which loses names that are not; the
    // file-name codec keeps every byte.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    QString caminho = QFile::decodeName(bytes);
    if (!url.host().isEmpty())
        caminho = QStringLiteral("//") + url.host() + caminho;
    return caminhoLocal(caminho);
}

int ladoDoWidget(const QWidget* widget)
{
    if (!widget)
        return 0;
    const QString nome = widget->objectName();
    if (!nome.contains(QLatin1String("janelaVTK"), Qt::CaseInsensitive))
        return 0;
    // "janelaVTK_2" gives 2; a name with no underscore or no number after it gives 0, because
    // toInt returns 0 on failure.
    return nome.section(QLatin1Char('_'), 1, 1).toInt();
}

QString caminhoItemArrastado(const QObject* origem)
{
    const auto* lista = qobject_cast<const QListWidget*>(origem);
    if (!lista || (lista->objectName() != QLatin1String("lstGaleria")
                   && lista->objectName() != QLatin1String("lstCarimbos")))
        return QString();
    const QList<QListWidgetItem*> selecionados = lista->selectedItems();
    if (selecionados.isEmpty())
        return QString();
    return selecionados.first()->data(Qt::StatusTipRole).toString();
}

void soltarCaminhos(const QStringList& caminhos, int lado, DestinoSoltar& destino)
{
    if (caminhos.isEmpty())
        return;
    if (destino.estudoAberto()) {
        for (const QString& c : caminhos)
            destino.abrirNoEstudo(c, lado);
        return;
    }
    destino.fecharJanelaInicio();
    const QString primeiro = caminhos.first();
    // The test ignores case: /d/s1/IM1.DCM opens /d/s1.
    if (primeiro.toLower().endsWith(QLatin1String(".dcm"))) {
        // A DICOM file stands for its folder; the other files of the drop are not used.
        QString barras = primeiro;
        barras.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A name that really holds backslashes (possible here) keeps them.
        destino.abrirEstudo(QFileInfo(QFileInfo::exists(primeiro) ? primeiro : barras).absolutePath());
        return;
    }
    destino.abrirEstudo(primeiro);
    // The study is checked again before each file, since opening the first path may have left none
    // open.
    for (int i = 1; i < caminhos.size(); ++i)
        if (destino.estudoAberto())
            destino.abrirNoEstudo(caminhos[i], 0);
}

namespace {

// The local paths of the dropped URLs, in order; locations that are not files are left out.
QStringList caminhosSoltos(const QMimeData* dados)
{
    QStringList caminhos;
    for (const QUrl& url : dados->urls()) {
        const QString caminho = caminhoLocal(url);
        if (!caminho.isEmpty())
            caminhos << caminho;
    }
    return caminhos;
}

class DestinoJanela : public DestinoSoltar
{
public:
    explicit DestinoJanela(VUXQuilm* janela) : janela(janela) {}
    bool estudoAberto() const override { return janela->controleExame != nullptr; }
    // The encoded bytes are a temporary, so the pointer is valid only until reabrir returns.
    void abrirEstudo(const QString& caminho) override { janela->reabrir(QFile::encodeName(caminho).constData()); }
    void abrirNoEstudo(const QString& caminho, int lado) override
    {
        if (janela->controleExame)
            janela->controleExame->abrirArquivos(caminho, lado);
    }
    void fecharJanelaInicio() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmInicio"))
                w->close();
    }

private:
    VUXQuilm* janela;
};

}

void VUXQuilm::dragEnterEvent(QDragEnterEvent* evento)
{
    const QMimeData* dados = evento->mimeData();
    // Qt delivers the drop only if the drag is accepted here.
    if (dados->hasUrls() || dados->hasFormat(QString::fromLatin1(formatoItensArrastados)))
        evento->acceptProposedAction();
}

void VUXQuilm::dropEvent(QDropEvent* evento)
{
    const QMimeData* dados = evento->mimeData();
    DestinoJanela destino(this);
    if (controleExame) {
        // childAt returns null where no child lies under the cursor, which ladoDoWidget turns into
        // 0.
        const int lado = ladoDoWidget(childAt(evento->pos()));
        if (dados->hasFormat(QString::fromLatin1(formatoItensArrastados))) {
            const QString caminho = caminhoItemArrastado(evento->source());
            if (!caminho.isEmpty())
                destino.abrirNoEstudo(caminho, lado);
            // Item drags end here even without a path, so their URLs are not read.
            return;
        }
        soltarCaminhos(caminhosSoltos(dados), lado, destino);
        return;
    }
    const QStringList caminhos = caminhosSoltos(dados);
    if (caminhos.isEmpty()) {
        destino.fecharJanelaInicio();
        return;
    }
    soltarCaminhos(caminhos, 0, destino);
}
