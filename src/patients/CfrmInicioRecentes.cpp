// The start window's recent studies: the tiles of the main window's recent list, opening
// one, its context menu and removing an entry.
#include "CfrmInicio.h"

#include "CBuildPST.h"
#include "CParametros.h"
#include "CProjeto.h"
#include "CRecentesPST.h"
#include "CTarefaFundo.h"
#include "CacheNomesPasta.h"
#include "ResolvedorCaminho.h"
#include "VUXQuilm.h"
#include "VarreduraEstudos.h"
#include "ui_CfrmInicio.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

namespace {

// The messages entry that the message poll puts at the top of the recent tiles (its marker,
// or a tool tip naming it as the Portuguese one does).
bool entradaMensagens(const QListWidgetItem* item)
{
    return item
           && (item->data(Qt::StatusTipRole).toString() == QLatin1String("Ler Mensagens")
               || item->toolTip().contains(QLatin1String("Ler Mensagens")));
}

} // namespace

void CfrmInicio::setRecentes(CBuildPST* novo)
{
    CParametros* p = CParametros::getInstancia();
    // 1.
    build = novo;
    ui->lstRecentes->clear();
    CRecentesPST* recentes = build ? build->getRecentes() : nullptr;
    if (!recentes)
        return;
    // 2. Studies often share their parent folder: it is listed once for all of them.
    CacheNomesPasta nomes;
    for (int i = 0; i < recentes->size(); ++i) {
        const QString caminho = recentes->at(i);
        const QFileInfo info(caminho);
        const QString pasta = info.isDir() ? caminho : info.absolutePath();
        const QString minusculo = caminho.toLower();
        CProjeto projeto;
        lerProjetoEstudo(pasta, &projeto, &nomes, true);
        const bool figuraOuMalha = minusculo.endsWith(QLatin1String(".jpg")) || minusculo.endsWith(QLatin1String(".png"))
                                   || minusculo.endsWith(QLatin1String(".stl"));
        // Pictures and meshes show their path as the name.
        if (figuraOuMalha)
            projeto.paciente.clear();
        auto* item = new QListWidgetItem(textoItemEstudo(projeto, caminho, p->formatoData));
        item->setToolTip(caminho);
        item->setData(Qt::StatusTipRole, caminho);
        QString miniatura;
        if (minusculo.endsWith(QLatin1String(".jpg")) || minusculo.endsWith(QLatin1String(".png")))
            miniatura = caminho;
        else if (minusculo.endsWith(QLatin1String(".stl")))
            miniatura = p->caminhoDados(QStringLiteral("img/MF.jpg"));
        else
            miniatura = miniaturaEstudo(pasta, &nomes);
        item->setData(PAPEL_MINIATURA, miniatura);
        item->setForeground(QBrush(Qt::white));
        ui->lstRecentes->addItem(item);
    }
    carregarMiniaturas(ui->lstRecentes);
}

void CfrmInicio::carregarMiniaturas(QListWidget* lista)
{
    // The pictures are decoded on the worker thread; each tile is found again by its
    // position and path, so a list refilled meanwhile gets nothing wrong.
    QVector<QPair<int, QString>> pedidos;
    for (int i = 0; i < lista->count(); ++i) {
        const QString arquivo = lista->item(i)->data(PAPEL_MINIATURA).toString();
        if (!arquivo.isEmpty())
            pedidos.append({i, arquivo});
    }
    const QSize tamanho = lista->iconSize();
    QPointer<QListWidget> alvo(lista);
    tarefaMiniaturas->iniciar([pedidos, tamanho, alvo](const CTarefaFundo::Canal& canal) {
        for (const auto& pedido : pedidos) {
            if (canal.cancelado())
                return;
            const QImage imagem = lerMiniatura(pedido.second, tamanho);
            if (imagem.isNull())
                continue;   // a missing picture leaves the tile without one
            canal.entregar([alvo, pedido, imagem] {
                if (!alvo || pedido.first >= alvo->count())
                    return;
                QListWidgetItem* item = alvo->item(pedido.first);
                if (item->data(PAPEL_MINIATURA).toString() == pedido.second)
                    item->setIcon(QIcon(QPixmap::fromImage(imagem)));
            });
        }
    });
}

void CfrmInicio::selecionaRecente(QListWidgetItem* item)
{
    if (!item)
        return;
    CParametros* p = CParametros::getInstancia();
    // 1.
    if (ui->chkAvancado->isChecked())
        p->gravarValor(QStringLiteral("abrirAvancado"), QStringLiteral("S"), false);
    // 2.
    const QString caminho = item->toolTip();
    // 3. A course's exercise volume is copied into the course first (never over one there).
    if (item->listWidget() == ui->lstCursos) {
        const QString exercicio = ResolvedorCaminho::resolver(caminho + QStringLiteral(" - Exercicio/Volume.dvux"));
        const QString destino = caminho + QStringLiteral("/Volume.dvux");
        if (QFileInfo(exercicio).isFile() && !QFileInfo::exists(ResolvedorCaminho::resolver(destino)))
            QFile::copy(exercicio, destino);
    }
    // 4. The messages entry belongs to the message poll.
    if (entradaMensagens(item)) {
        const QUrl url = VUXQuilm::enderecoCentralMensagens();
        if (url.isValid() && !url.isEmpty())
            VUXQuilm::abrirEndereco()(url);
        return;
    }
    // 5.
    if (QFileInfo::exists(caminho)) {
        abrirNoPrincipal(caminho, -1);
        return;
    }
    // 6. A study whose DICOM folder went away but whose volume file stays in its picture
    // folder; the names are matched without letter case.
    const QString imagens = ResolvedorCaminho::resolver(caminho + QStringLiteral("_imagens"));
    for (const char* volume : {"volume.dvux", "volumecomp.dvux", "volume.raw"}) {
        if (QFileInfo(ResolvedorCaminho::resolver(imagens + QLatin1Char('/') + QLatin1String(volume))).isFile()) {
            abrirNoPrincipal(imagens, -1);
            return;
        }
    }
    // 7.
    if (principal)
        principal->showMessage(textoIdioma(QStringLiteral("Arquivo ou pasta inexistente!"),
                                           QStringLiteral("File or folder does not exists!")),
                               QStringLiteral("msg.arqOuPastaExiste"), QString());
}

void CfrmInicio::contextMenuRecentes(QPoint)
{
    CParametros* p = CParametros::getInstancia();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Dicom Info"), this, &CfrmInicio::abrirForm);
    menu.addAction(*p->traduzir(QStringLiteral("Abrir Pasta de imagens"), QStringLiteral("ltr.abrirPastaImagens"),
                                QString()),
                   this, &CfrmInicio::abrirPastaImagens);
    if (listaAtual == ui->lstRecentes)
        menu.addAction(*p->traduzir(QStringLiteral("Remover"), QStringLiteral("ltr.remover"), QString()), this,
                       &CfrmInicio::removerItem);
    menu.addAction(*p->traduzir(textoIdioma(QStringLiteral("Abrir como Vavav IV"), QStringLiteral("Open as Vavav IV")),
                                QStringLiteral("ltr.abrirDicomFX"), QString()),
                   this, &CfrmInicio::abrirEspecial);
    exibidorMenu()(&menu, QCursor::pos());
}

std::function<void(QMenu*, const QPoint&)>& CfrmInicio::exibidorMenu()
{
    static std::function<void(QMenu*, const QPoint&)> exibir = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    return exibir;
}

void CfrmInicio::removerItem()
{
    QListWidget* lista = ui->lstRecentes;
    QListWidgetItem* item = lista->currentItem();
    if (!item)
        return;
    const int linha = lista->row(item);
    const bool mensagens = entradaMensagens(item);
    const int posicao = entradaMensagens(lista->item(0)) ? linha - 1 : linha;
    delete lista->takeItem(linha);
    if (mensagens || !build || !build->getRecentes())
        return;
    build->getRecentes()->remover(posicao);
}
