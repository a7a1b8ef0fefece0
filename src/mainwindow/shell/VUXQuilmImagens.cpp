// The study's pictures: single-pane pictures named by the time, the capture of every
// visible pane and the joined picture made of it, the four-view start picture, the gallery
// of the project folder (fill, refresh, open, delete), photographs of the patient and the
// stamps. GUI thread only.
#include "VUXQuilm.h"
#include "ArquivoGravacao.h"
#include "ImagensObliquo.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CDadosAtor.h"
#include "CFormBuilder.h"
#include "CListaAtores.h"
#include "CObliquo.h"
#include "CParametros.h"
#include "CapturaJanela.h"
#include "ListarArquivos.h"
#include "Perguntador.h"
#include "Relogio.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <vtkRenderWindow.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Plays the camera sound of the application folder without waiting, when it is there.
void tocarCamera()
{
    const QString som = QCoreApplication::applicationDirPath() + QStringLiteral("/camera.wav");
    if (QFileInfo::exists(som))
        QProcess::startDetached(QStringLiteral("paplay"), {som});
}

QString caminhoDoItem(const QListWidgetItem* item)
{
    return item ? item->data(Qt::StatusTipRole).toString() : QString();
}

// "Abrir arquivo..." with the JPEG filter, through the window's translation.
QString escolherFoto(QWidget* pai)
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Abrir arquivo..."), QString(), QStringLiteral("Open file..."));
    const std::unique_ptr<QString> filtro =
        p->traduzir(QStringLiteral("Filtro (*.jpg *.jpg);;Todos (*)"), QString(),
                     QStringLiteral("Picture (*.jpg *.jpg);;All (*)"));
    return Perguntador::atual()->arquivoAbrir(pai, *titulo, QString(), *filtro);
}

QImage lerCaptura(const CFormBuilder* janela)
{
    return janela ? QImage(janela->ultimaCaptura) : QImage();
}

} // namespace

// ---- single pictures ----

void VUXQuilm::salvarImg(const QString& nomeImg, int q)
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    CParametros::getInstancia()->criarPasta(e->pastaProjeto);
    const QString momento = Relogio::agora().toString(QStringLiteral("dd-MM-yyyy HHmmss"));
    const QString arquivo = QStringLiteral("%0/%1_%2.jpg").arg(e->pastaProjeto, momento, nomeImg);
    e->salvarImagem(QFile::encodeName(arquivo).constData(), q, 2);
    carregarGaleria();
}

bool VUXQuilm::comandosImagens(const QString& ch)
{
    // The picture buttons of the panes: the name in the file and the pane's number.
    static const struct
    {
        const char* comando;
        const char* nome;
        int vista;
    } botoes[] = {{"btnAxiSalvar", "Axi", 3},  {"btnCoroSalvar", "Coro", 1}, {"btnSagiSalvar", "Sagi", 2},
                  {"btnPanSalvar", "Pan", 4},  {"btnAtmESalvar", "AtmE", 6}, {"btnAtmDSalvar", "AtmD", 5},
                  {"btnCortesSalvar", "Cortes", 8}};
    for (const auto& b : botoes)
        if (ch == QLatin1String(b.comando)) {
            salvarImg(QString::fromLatin1(b.nome), b.vista);
            return true;
        }
    return false;
}

void VUXQuilm::salvarImagemAtual(int tipo)
{
    CFormBuilder* janela = nullptr;
    switch (tipo) {
    case 0: case 1: case 2: case 3: case 4: case 8: janela = janelaDoTipo(tipo); break;
    default: break;
    }
    if (janela)
        janela->salvar(false, false);
    tocarCamera();
}

void VUXQuilm::capturarJanelas()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    CParametros* p = CParametros::getInstancia();
    CFases* faseAntes = e->faseAtual;
    const bool todas = sender() && sender()->objectName() == QLatin1String("btnCapturarTodas");
    double linhaAntes = p->espLinha;
    if (todas) {
        // The configured thickness is a whole number.
        linhaAntes = std::trunc(p->espLinha);
        p->espLinha = p->espCaptura;
        e->impressaoAtual = nullptr;
    }
    const struct
    {
        QWidget* quadro;
        CFormBuilder* janela;
        bool semRecortar;
    } paineis[] = {{ui->wid3d, janela3d, true},        {ui->widCoro, janelaCoronal, false},
                   {ui->widSagi, janelaSagital, false}, {ui->widAxi, janelaAxial, false},
                   {ui->widPan, janelaPan, false},      {ui->widCortes, janelaCortes, false}};
    for (const auto& painel : paineis)
        if (painel.quadro->isVisible() && painel.janela)
            painel.janela->salvar(todas, painel.semRecortar);
    tocarCamera();
    e->novaFaseCaptura(textoIdioma(QStringLiteral("Visiveis"), QStringLiteral("Visibles")));
    if (todas) {
        gerarImagemJunta();
        p->espLinha = linhaAntes;
        if (e->conjuntoCortes)
            e->conjuntoCortes->renderizarTodos();
    }
    e->faseAtual = faseAntes;
}

// ---- joined pictures ----

void VUXQuilm::gerarImagemInicio()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    const QString alvo = QStringLiteral("%0/%1").arg(e->pastaProjeto, QStringLiteral("inicio.png"));
    if (QFileInfo::exists(alvo) || e->modoAbertura != ModoAbertura::Volume || e->limites[5] == 0.0)
        return;
    CParametros::getInstancia()->criarPasta(e->pastaProjeto);
    QImage quadro(200, 200, QImage::Format_RGB32);
    quadro.fill(Qt::black);
    QPainter pintor(&quadro);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each pane's picture is the frame it has just drawn, read back as it stands: saving the
    // views again would render every pane once more, and the 3-D one at another size, on the
    // screen. A pane with no frame yet (hidden by the layout) is drawn as nothing.
    const auto janelaDaVista = [e](int vista) -> vtkRenderWindow* {
        if (vista == TipoVista::Vista3d)
            return e->volume3d ? e->volume3d->janela.GetPointer() : nullptr;
        CConjuntoCortes* cortes = e->conjuntoCortes;
        if (!cortes)
            return nullptr;
        CCorte2d* corte = vista == TipoVista::Coronal   ? cortes->corteCoronal
                          : vista == TipoVista::Sagital ? cortes->corteSagital
                                                        : cortes->getCorte(vista);
        return corte ? corte->getJanela() : nullptr;
    };
    // The 3-D view top left, the axial top right, the sagittal and the coronal below.
    const struct
    {
        int vista, x, y;
    } quadrantes[] = {{0, 0, 0}, {3, 100, 0}, {2, 0, 100}, {1, 100, 100}};
    for (const auto& q : quadrantes) {
        const QImage vista = lerJanelaImagem(janelaDaVista(q.vista));
        if (vista.isNull() || vista.width() == 0)
            continue;
        const int d = int((1.0 - double(vista.height()) / vista.width()) * 50.0);
        pintor.drawImage(q.x, q.y + d, vista.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    pintor.setPen(Qt::gray);
    pintor.drawLine(0, 100, 200, 100);
    pintor.drawLine(100, 0, 100, 200);
    pintor.end();
    ArquivoGravacao::gravarImagem(quadro, alvo);
}

void VUXQuilm::gerarImagemJunta()
{
    CControleExame* e = controleExame;
    if (!e)
        return;
    QString nome = QStringLiteral("%0/%1").arg(e->pastaProjeto, QStringLiteral("capW_1.jpg"));
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = QStringLiteral("%0/capW_%1.jpg").arg(e->pastaProjeto).arg(n);
    if (e->modoAbertura != ModoAbertura::Volume)
        return;

    QList<CFormBuilder*> usadas;
    QImage juntas;
    if (ui->wid3d->isVisible()) {
        // The lower pair follows the slice order of the pane layout.
        CFormBuilder* b = janelaAxial;
        CFormBuilder* c = janelaSagital;
        CFormBuilder* d = janelaCoronal;
        switch (e->disposicao) {
        case 6: b = janelaSagital; c = janelaAxial; d = janelaCoronal; break;
        case 7: b = janelaCoronal; c = janelaAxial; d = janelaSagital; break;
        case 8: b = janelaAxial; c = janelaCoronal; d = janelaSagital; break;
        default: break;
        }
        usadas = {janela3d, b, c, d};
        const QImage A = lerCaptura(janela3d), B = lerCaptura(b), C = lerCaptura(c), D = lerCaptura(d);
        const int x = std::max(A.width(), C.width()) + 10;
        const int y = std::max(A.height(), B.height()) + 10;
        // The canvas of the usual formula, widened or heightened only where pictures of
        // unequal sizes would put the right column or the lower row past its edge.
        juntas = QImage(std::max(std::max(A.width() + B.width(), C.width() + D.width()) + 10,
                                 x + std::max(B.width(), D.width())),
                        std::max(std::max(A.height() + C.height(), B.height() + D.height()) + 10,
                                 y + std::max(C.height(), D.height())),
                        QImage::Format_ARGB32);
        juntas.fill(Qt::black);
        QPainter pintor(&juntas);
        pintor.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Every layout puts the lower pair in the same two cells, inside the canvas.
        pintor.drawImage(0, 0, A);
        pintor.drawImage(x, 0, B);
        pintor.drawImage(0, y, C);
        pintor.drawImage(x, y, D);
    } else if (ui->widPan->isVisible()) {
        usadas = {janelaPan, janelaAxial, janelaCortes};
        const QImage A = lerCaptura(janelaPan), B = lerCaptura(janelaAxial), C = lerCaptura(janelaCortes);
        juntas = QImage(A.width() + B.width() + 10, A.height() + C.height() + 10, QImage::Format_RGB32);
        juntas.fill(Qt::black);
        QPainter pintor(&juntas);
        pintor.drawImage(0, 0, A);
        pintor.drawImage(A.width() + 10, 0, B);
        pintor.drawImage((juntas.width() - C.width()) / 2, A.height() + 10, C);
    }
    // The pane pictures go only once the joined one is on disk: a failed save keeps them.
    if (!juntas.isNull() && ArquivoGravacao::gravarImagem(juntas, nome)) {
        for (CFormBuilder* janela : usadas)
            if (janela && !janela->ultimaCaptura.isEmpty())
                QFile::remove(janela->ultimaCaptura);
    }
    static_cast<IEventListener*>(this)->addGaleria(nome);
}

// ---- the gallery ----

void VUXQuilm::carregarGaleria()
{
    CControleExame* e = controleExame;
    if (!e || ui->lstGaleria->isEnabled())
        return;
    ui->lstGaleria->clear();
    carregarPastaGaleria(e->pastaProjeto + QStringLiteral("/rep"));
    carregarPastaGaleria(e->pastaProjeto);
    ui->lstGaleria->setEnabled(true);
}

void VUXQuilm::carregarPastaGaleria(const QString& origem)
{
    CControleExame* e = controleExame;
    QString pasta = origem;
    QString prefixo;
    if (e && (e->modoAbertura == ModoAbertura::Modelo || e->modoAbertura == ModoAbertura::Imagem)) {
        // A study opened from one file keeps its pictures beside that file, named after it.
        const QFileInfo info(origem);
        pasta = info.absolutePath();
        prefixo = info.fileName().left(6);
    }
    for (const char* tipo : {"*.jpg", "*.pdf"})
        for (const QString& nome : listarArquivos(pasta, prefixo + QLatin1String(tipo))) {
            QCoreApplication::processEvents();
            static_cast<IEventListener*>(this)->addGaleria(QStringLiteral("%1/%2").arg(pasta, nome));
        }
}

void VUXQuilm::atualizarGaleria()
{
    ui->lstGaleria->setEnabled(false);
    carregarGaleria();
}

void VUXQuilm::galeriaItemClique(QListWidgetItem* item)
{
    const QString caminho = caminhoDoItem(item);
    if (caminho.isEmpty())
        return;
    abrirImageViewer(caminho);
    if (controleExame && controleExame->conjuntoCortes)
        controleExame->conjuntoCortes->renderizarTodos();
}

void VUXQuilm::excluirImagem()
{
    const QList<QListWidgetItem*> escolhidos = ui->lstGaleria->selectedItems();
    for (QListWidgetItem* item : escolhidos) {
        const QString arquivo = item->toolTip();
        delete item;
        if (!arquivo.isEmpty())
            QFile::remove(arquivo);
    }
}

void VUXQuilm::escolherPasta()
{
    const QString arquivo = escolherFoto(this);
    if (!arquivo.isEmpty())
        carregarPastaGaleria(QFileInfo(arquivo).absolutePath());
}

// ---- photographs and stamps ----

void VUXQuilm::AbrirImagem()
{
    const QString arquivo = escolherFoto(this);
    CControleExame* e = controleExame;
    if (!e) {
        if (!arquivo.isEmpty())
            abrirG(arquivo);
        return;
    }
    if (!arquivo.isEmpty())
        e->abrirImagem(arquivo);
    const QString origem = sender() ? sender()->objectName() : QString();
    QList<QPair<QString, int>> fotos;
    if (origem == QLatin1String("actionInserir_Fotos_do_Modelo"))
        fotos = {{QStringLiteral("superior"), 1}, {QStringLiteral("inferior"), 2}};
    else if (origem == QLatin1String("actionInserir_Fotos_An_Facial"))
        fotos = {{QStringLiteral("ffr"), 3}, {QStringLiteral("fs"), 4}, {QStringLiteral("fpd"), 5}};
    for (const auto& foto : fotos) {
        const QString caminho = QStringLiteral("%0/%1.jpg").arg(e->pastaProjeto, foto.first);
        e->adicionarImagem(QFile::encodeName(caminho).constData(), foto.second, 0, false);
    }
}

void VUXQuilm::carregaCarimbos()
{
    ui->lstCarimbos->clear();
    const QString pasta = CParametros::getInstancia()->caminhoDados(QStringLiteral("Carimbos"));
    for (const QString& nome : listarArquivos(pasta, QStringLiteral("*.png"))) {
        const QString caminho = QStringLiteral("%1/%2").arg(pasta, nome);
        auto* item = new QListWidgetItem(ui->lstCarimbos);
        item->setToolTip(caminho);
        item->setData(Qt::StatusTipRole, caminho);
        item->setForeground(Qt::black);
        item->setIcon(QIcon(caminho));
    }
}

void VUXQuilm::selecionaCarimbosDuploClique(QListWidgetItem* item)
{
    CControleExame* e = controleExame;
    const QString caminho = caminhoDoItem(item);
    if (!e || e->modoAbertura != ModoAbertura::Volume || caminho.isEmpty() || !isPanVisible())
        return;
    e->adicionarImagem(QFile::encodeName(caminho).constData(), 6, 0, false);
    // The stamp belongs to the oblique section it was placed on.
    CAtor* novo = e->listaAtores ? e->listaAtores->ultimo : nullptr;
    CObliquo* obliquo = e->conjuntoCortes ? e->conjuntoCortes->getObliquoAtual() : nullptr;
    if (novo && obliquo && novo->nome) {
        auto* registro = new CDadosAtor;
        registro->nome = *novo->nome;
        registro->tipo = 2;
        obliquo->elementos.append(registro);
        vincularImagemObliquo(registro, novo);
    }
}
