// A study opened through the full opening path with a real 3-D view and three slice views
// (off-screen windows): a view snapshot applied again gives back the cameras, slices, slice
// filter and crop box; saving writes the project set and opening the folder again restores
// landmarks, phases with their saved positions, curve elements and the view state.
#include "ExameTeste.h"

#include "CAtor.h"
#include "CBuildPST.h"
#include "CDadosAtor.h"
#include "CDesenho.h"
#include "CDesenho2d.h"
#include "CFases.h"
#include "CFiltro3d.h"
#include "CFiltroCorte.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CPosicao.h"
#include "CTemplate.h"
#include "GravacaoVolume.h"
#include "IEventListener.h"
#include "support/OuvinteVazio.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CMedidas.h"
#include "views/CVUXDesenhos.h"
#include "views/CVolume3d.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTubeFilter.h>

#include <array>

namespace {

// The main window as far as applying a position talks to it.
class OuvinteTeste : public OuvinteVazio<IEventListener>
{
public:
    // Not owned. abrirComVistas() sets it anew before each opening, because novoControle() leaves
    // a different controller in the fixture.
    CControleExame* controle = nullptr;
    // Calls in the order they arrive. The tests compare the whole list, so an extra or reordered
    // call fails them; they clear it just before the action they check.
    QStringList chamadas;
    // The answer of isPanVisible(); while it is true a snapshot is recorded with modo 1.
    bool panVisivel = false;
    void showMessage(const QString& msg, const QString&, const QString&) override { chamadas << "msg " + msg; }
    void atualizaEstadoToolbar() override {}
    void setCursorCorte(int, CCorte2d*) override {}
    void menuController(const QString&, const QString&) override {}
    void setVisualizacao(int tipo) override { chamadas << QString("setVisualizacao %1").arg(tipo); }
    // Besides logging, it does the main window's share of the change: it writes the code back into
    // the controller, so controle must be set before any position is applied.
    void setDisposicao(int codigo) override
    {
        chamadas << QString("setDisposicao %1").arg(codigo);
        controle->disposicao = codigo;
    }
    void objetoAdicionado(int tipo, int id) override { chamadas << QString("objetoAdicionado %1 %2").arg(tipo).arg(id); }
    bool isPanVisible() override { return panVisivel; }
};

// Values copied out of a vtkCamera, so a state read earlier stays as it was while the live camera
// moves on. escala is the parallel scale, the zoom of a parallel projection: a smaller number
// shows a closer view.
struct Camera
{
    std::array<double, 3> posicao{}, foco{}, vu{};
    double escala = 0;
};

Camera lerCamera(vtkRenderer* r)
{
    Camera c;
    vtkCamera* cam = r->GetActiveCamera();
    cam->GetPosition(c.posicao.data());
    cam->GetFocalPoint(c.foco.data());
    cam->GetViewUp(c.vu.data());
    c.escala = cam->GetParallelScale();
    return c;
}

// EXPECT rather than ASSERT, so one run reports every component that differs; vista tells in the
// message which of the four views it was.
void esperarIgual(const Camera& a, const Camera& b, const char* vista)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.posicao[i], b.posicao[i], 1e-9) << vista << " position " << i;
        EXPECT_NEAR(a.foco[i], b.foco[i], 1e-9) << vista << " focal point " << i;
        EXPECT_NEAR(a.vu[i], b.vu[i], 1e-9) << vista << " view-up " << i;
    }
    EXPECT_NEAR(a.escala, b.escala, 1e-9) << vista;
}

vtkSmartPointer<vtkImageData> volumeTeste()
{
    // Three different dimensions, so exchanged axes cannot go unnoticed. The highest indexes are
    // 31, 27 and 23, and the slice positions and crop limits used by the tests stay inside them.
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(32, 28, 24);
    img->SetSpacing(1, 1, 1);
    img->AllocateScalars(VTK_SHORT, 1);
    // The largest value, at voxel (31, 27, 23), is 1147 + 297 + 115 = 1559, so the remainder by
    // 3000 changes nothing here and the voxels form a plain ramp that fits a short.
    for (int k = 0; k < 24; ++k)
        for (int j = 0; j < 28; ++j)
            for (int i = 0; i < 32; ++i)
                img->SetScalarComponentFromDouble(i, j, k, 0, (i * 37 + j * 11 + k * 5) % 3000);
    return img;
}

// Fixture that opens a study with all four views, arranges and disarranges them, and owns the
// curves the tests create. The helpers reach the views through controle at each call, so they go
// on working after novoControle() has replaced the controller.
class SalvarReabrir : public ExameTeste
{
protected:
    // The order matters: elements still pointing at a curve of the fixture are detached first,
    // then the curves are freed, and only then does the base class tear down, so nothing it
    // destroys can reach a freed curve through an element. Curves that are not in curvas are left
    // alone.
    void TearDown() override
    {
        if (controle && controle->listaAtores)
            for (CAtor* e : *controle->listaAtores)
                if (e->curva && curvas.contains(e->curva))
                    e->curva = nullptr;
        qDeleteAll(curvas);
        ExameTeste::TearDown();
    }

    // Opens "estudo/vol.dvux" (written once) and attaches the 3-D window and the coronal,
    // sagittal and axial windows, as the view windows do; the listener is the test's.
    void abrirComVistas()
    {
        // A second call in the same test finds the file and leaves it alone. The reopening test
        // depends on this: it must read the study it has just saved, not a newly written volume.
        const QString arquivo = caminho("estudo/vol.dvux");
        if (!QFile::exists(arquivo)) {
            QDir().mkpath(caminho("estudo"));
            ASSERT_TRUE(substituirArquivoVolume(QFile::encodeName(arquivo).constData(), volumeTeste(), 0));
        }
        // The listener gets its controller before the controller gets the listener, as
        // setDisposicao() writes through this pointer.
        ouvinte.controle = controle.get();
        controle->criarListaAtores(&ouvinte);
        ASSERT_TRUE(abrir(arquivo)) << controle->erroLeitura.toStdString();
        ASSERT_NE(controle->conjuntoCortes, nullptr);
        ASSERT_NE(controle->volume3d, nullptr);
        janela3d = novaJanela();
        controle->volume3d->janela = janela3d;
        controle->volume3d->configurarFundo();
        // i + 1 is the view type: 1 coronal, 2 sagittal, 3 axial. The same 3 appears as lado in
        // the elements drawn on the axial view.
        for (int i = 0; i < 3; ++i) {
            janelas[i] = novaJanela();
            ASSERT_NE(controle->conjuntoCortes->criarCorte(janelas[i], i + 1), nullptr);
        }
        controle->renderizarTudo();
    }
    // Off-screen, so no visible window is needed. The windows share one size, which keeps the
    // views of a reopened study comparable with those of the first opening.
    static vtkSmartPointer<vtkRenderWindow> novaJanela()
    {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetOffScreenRendering(1);
        j->SetSize(96, 96);
        return j;
    }
    vtkRenderer* r3d() { return controle->volume3d->renderer; }
    vtkRenderer* rAxial() { return controle->conjuntoCortes->getCorteAxial()->getRenderizador(); }
    vtkRenderer* rSagital() { return controle->conjuntoCortes->getCorteSagital()->getRenderizador(); }
    vtkRenderer* rCoronal() { return controle->conjuntoCortes->getCorteCoronal()->getRenderizador(); }
    // The order is fixed: 0 is 3-D, 1 axial, 2 sagittal, 3 coronal. The names in esperarCameras()
    // and the indexes used in the tests, such as esperado[1] for the axial view, rely on it.
    std::array<Camera, 4> cameras() { return {lerCamera(r3d()), lerCamera(rAxial()), lerCamera(rSagital()), lerCamera(rCoronal())}; }
    void esperarCameras(const std::array<Camera, 4>& esperado)
    {
        const std::array<Camera, 4> agora = cameras();
        const char* nomes[4] = {"3-D", "axial", "sagittal", "coronal"};
        for (int i = 0; i < 4; ++i)
            esperarIgual(agora[i], esperado[i], nomes[i]);
    }
    // World x, y and z where the three slices cross; z is the position of the axial slice.
    std::array<double, 3> cursor()
    {
        std::array<double, 3> c{};
        controle->conjuntoCortes->getPosicaoCortes(c.data());
        return c;
    }

    // The user's arrangement: turned 3-D camera, zoomed and panned slice views, slices moved,
    // a slice filter, the crop box on.
    void arranjarVistas()
    {
        // Each view is changed in its own way: the 3-D camera is turned and zoomed, the axial one
        // zoomed and panned, the sagittal one zoomed, the coronal one rolled. The scales 41, 9 and
        // 13 differ, so a camera restored into the wrong view fails the comparison.
        vtkCamera* c = r3d()->GetActiveCamera();
        c->Azimuth(30);
        c->Elevation(12);
        c->SetParallelScale(41);
        rAxial()->GetActiveCamera()->SetParallelScale(9);
        controle->conjuntoCortes->getCorteAxial()->centralizarEm(7, 9, 0);
        rSagital()->GetActiveCamera()->SetParallelScale(13);
        rCoronal()->GetActiveCamera()->Roll(20);
        controle->conjuntoCortes->moverCortes(10, 12, 14);
        // Window and level get values of their own, so that the default CFiltroCorte applied by
        // desarranjarVistas() cannot pass for them.
        CFiltroCorte filtro;
        filtro.window = 1234;
        filtro.level = 321;
        controle->conjuntoCortes->aplicarFiltroCorte(&filtro, false);
        CCaixaRecorte* caixa = controle->conjuntoCortes->caixaRecorte;
        // Six different limits, so a swapped axis or end shows. The box takes effect through
        // fatiado, which is why both are set here and both are undone in desarranjarVistas().
        caixa->x1 = 2, caixa->x2 = 20, caixa->y1 = 3, caixa->y2 = 21, caixa->z1 = 4, caixa->z2 = 22;
        controle->fatiado = true;
        controle->renderizarTudo();
    }
    // Everything back to a fresh look.
    void desarranjarVistas()
    {
        // Whatever arranjarVistas() sets has to end up different here, or a restore that did
        // nothing would pass: the 3-D scale goes from 41 to 5 and the slices from (10, 12, 14) to
        // (20, 20, 20).
        r3d()->GetActiveCamera()->Azimuth(-75);
        r3d()->GetActiveCamera()->SetParallelScale(5);
        controle->conjuntoCortes->reiniciarCameras();
        controle->conjuntoCortes->moverCortes(20, 20, 20);
        CFiltroCorte filtro;
        controle->conjuntoCortes->aplicarFiltroCorte(&filtro, false);
        controle->reiniciarRecorte();
        controle->fatiado = false;
    }

    // Needs an opened study, since the element goes into the controller's list. The curve stays
    // with the fixture through curvas. fase is the number of a phase, not its index, and must
    // match an existing one for the element to be saved under it.
    CAtor* novaCurva(const QString& nome, int fase)
    {
        auto* e = new CAtor;
        *e->nome = nome;
        e->lado = 3;
        e->fase = fase;
        e->curva = new CTemplate;
        curvas << e->curva;
        // Three points with different x; the reopening test looks for the middle one, x = 15, to
        // see that the order was kept.
        e->curva->adicionarItem(0, 5, 6, 7);
        e->curva->adicionarItem(0, 15, 16, 7);
        e->curva->adicionarItem(0, 25, 6, 7);
        e->cor = 0x00ff00;
        controle->listaAtores->adicionar(e);
        return e;
    }

    OuvinteTeste ouvinte;
    vtkSmartPointer<vtkRenderWindow> janela3d;
    // Curves freed in TearDown(). A curve is entered once even if several elements point at it,
    // because qDeleteAll deletes each entry.
    QList<CTemplate*> curvas;
};

} // namespace

// Takes a snapshot of the arranged views, disturbs them and applies the snapshot. The expected
// cameras are read right after the snapshot, before anything moves, so both describe the same
// state.
TEST_F(SalvarReabrir, SnapshotAppliedAgainGivesTheSameViews)
{
    abrirComVistas();
    arranjarVistas();
    CPosicao posicao;
    controle->salvarEstadoVisualizacao(&posicao);
    const auto esperado = cameras();
    const auto cursorSalvo = cursor();
    EXPECT_EQ(cursorSalvo, (std::array<double, 3>{10, 12, 14}));
    EXPECT_EQ(posicao.modo, 0);
    EXPECT_DOUBLE_EQ(posicao.mpr2d.window, 1234);
    EXPECT_DOUBLE_EQ(posicao.Cropx2, 20);
    // The position names the filter it registers: "fltPac", the moment, ".f3d".
    const QString nome = QString::fromLatin1(posicao.filtro3d.constData());
    ASSERT_TRUE(nome.startsWith("fltPac") && nome.endsWith(".f3d")) << nome.toStdString();

    desarranjarVistas();
    controle->aplicarFase(&posicao);
    esperarCameras(esperado);
    EXPECT_EQ(cursor(), cursorSalvo);
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->getCorteAxial()->getPropriedade()->GetColorWindow(), 1234);
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->getCorteAxial()->getPropriedade()->GetColorLevel(), 321);
    EXPECT_TRUE(controle->fatiado);
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->caixaRecorte->x2, 20);
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->caixaRecorte->z1, 4);

    // Taken again, the snapshot holds the same view state.
    CPosicao denovo;
    // The filter name is made from the moment, so two snapshots of the same view need not be equal
    // from the first byte. The comparison therefore starts at byte 52 of the record.
    controle->salvarEstadoVisualizacao(&denovo);
    EXPECT_EQ(denovo.gravar().mid(52), posicao.gravar().mid(52));
}

// Applies variants of one record and checks which parts are taken from it and which stay. esperado
// holds the arranged cameras, which are those in the record; antes holds the disarranged ones,
// which are those on screen when it is applied.
TEST_F(SalvarReabrir, PositionsOfOtherVersionsModesAndArrangements)
{
    abrirComVistas();
    arranjarVistas();
    CPosicao posicao;
    controle->salvarEstadoVisualizacao(&posicao);
    const auto esperado = cameras();
    desarranjarVistas();
    const auto antes = cameras();

    // A record of an older version keeps the present focal points.
    CPosicao antiga = posicao;
    // Only the version differs from the good record, and the filter name is emptied to keep the
    // transfer function out of the check. The focal points are then compared with antes but the
    // zoom with esperado: the scale still comes from the record.
    antiga.Ver1 = QByteArray("1");
    antiga.filtro3d.clear();
    controle->aplicarFase(&antiga);
    EXPECT_NEAR(lerCamera(rAxial()).foco[0], antes[1].foco[0], 1e-9);
    EXPECT_NEAR(lerCamera(r3d()).foco[1], antes[0].foco[1], 1e-9);
    EXPECT_NEAR(lerCamera(rAxial()).escala, esperado[1].escala, 1e-9);

    // The panoramic mode without the panoramic window: the 3-D camera stays, the axial
    // camera and slice, the crop box and the arrangement follow; the main window hears of
    // the arrangement and of the end of the change.
    desarranjarVistas();
    ouvinte.chamadas.clear();
    // panVisivel is still false, so this is a panoramic record applied while the panoramic window
    // is closed.
    CPosicao pan = posicao;
    pan.modo = 1;
    pan.disposicao = 7;
    controle->aplicarFase(&pan);
    esperarIgual(lerCamera(rAxial()), esperado[1], "axial");
    // antes still serves after the second desarranjarVistas(): the old record had put the 3-D
    // camera back at its saved position, so the same turn of -75 degrees ends at the same place.
    EXPECT_NEAR(lerCamera(r3d()).posicao[0], antes[0].posicao[0], 1e-9);
    // Of the three slices only the axial one follows the record, going to 14; x keeps the 20 that
    // desarranjarVistas() gave it.
    EXPECT_DOUBLE_EQ(cursor()[2], 14);
    EXPECT_DOUBLE_EQ(cursor()[0], 20);
    EXPECT_TRUE(controle->fatiado);
    EXPECT_EQ(controle->disposicao, 7);
    EXPECT_EQ(controle->eixoFatia, 1);   // arrangement 7: a slab about the coronal slice
    EXPECT_EQ(ouvinte.chamadas, (QStringList{"setDisposicao 7", "setVisualizacao 0"}));

    // Leaving a pinned arrangement (500 and more) is announced first.
    controle->disposicao = 500;
    // Clearing the log after forcing the code leaves just the calls made by aplicarFase(). The
    // record has arrangement 0, so the expected order is the announcement, the new arrangement and
    // the end of the change, and the slab axis falls back from 1 to 0.
    ouvinte.chamadas.clear();
    controle->aplicarFase(&posicao);
    EXPECT_EQ(ouvinte.chamadas, (QStringList{"setVisualizacao 1", "setDisposicao 0", "setVisualizacao 0"}));
    EXPECT_EQ(controle->eixoFatia, 0);
}

TEST_F(SalvarReabrir, PositionFilterComesFromTheDataFolderOrStays)
{
    abrirComVistas();
    CFiltro3d preset;
    preset.ambient = 0.7;
    const QString arquivo = CParametros::getInstancia()->caminhoDados("filtros/osso.f3d");
    QDir().mkpath(QFileInfo(arquivo).path());
    ASSERT_TRUE(preset.salvarArquivo(arquivo));
    CPosicao posicao;
    // The snapshot only supplies a valid record; from here on nothing but its filter name is
    // varied.
    controle->salvarEstadoVisualizacao(&posicao);

    // A name from the data folder's filters becomes the view's current filter.
    posicao.filtro3d = "osso.f3d";
    controle->aplicarFase(&posicao);
    // Exactly one layer: the filter named by the position replaces the layers in use instead of
    // being added to them.
    ASSERT_EQ(controle->volume3d->camadas.size(), 1);
    EXPECT_DOUBLE_EQ(controle->volume3d->camadas.first()->ambient, 0.7);
    ASSERT_NE(controle->volume3d->nomeFiltro, nullptr);
    EXPECT_EQ(*controle->volume3d->nomeFiltro, "osso.f3d");

    // An empty name, or a filter that is neither a file nor registered, leaves it in place.
    for (const char* nome : {"", "fltPac01012020000000.f3d", "nenhum.f3d"}) {
        posicao.filtro3d = nome;
        controle->aplicarFase(&posicao);
        // Each round starts from the state the round before left, so osso.f3d has to survive all
        // three names in a row.
        ASSERT_EQ(controle->volume3d->camadas.size(), 1) << nome;
        EXPECT_DOUBLE_EQ(controle->volume3d->camadas.first()->ambient, 0.7) << nome;
        EXPECT_EQ(*controle->volume3d->nomeFiltro, "osso.f3d") << nome;
    }
}

// Checks which mode a snapshot records: 2 with the oblique cut active, 1 as soon as the panoramic
// window is visible, even if the oblique cut is active too.
TEST_F(SalvarReabrir, SnapshotModesFollowThePanoramicWindowAndTheObliqueCut)
{
    abrirComVistas();
    controle->angulacaoAtiva = true;
    controle->tipoAngulacao = 2;
    // The pointer leads into the painter's own storage, so the three assignments move reference
    // point 3 itself. The snapshot must then carry (3, 4, 5) in x3, y3 and z3 of planoAxi.
    double* r = controle->conjuntoCortes->getCorteAxial()->getDesenhos()->getPontoReferencia(3);
    r[0] = 3, r[1] = 4, r[2] = 5;
    CPosicao obliqua;
    controle->salvarEstadoVisualizacao(&obliqua);
    EXPECT_EQ(obliqua.modo, 2);
    EXPECT_DOUBLE_EQ(obliqua.planoAxi.x3, 3);
    EXPECT_DOUBLE_EQ(obliqua.planoAxi.z3, 5);

    // Applied again, the oblique cut comes back with the painters' reference points.
    controle->angulacaoAtiva = false;
    controle->tipoAngulacao = 0;
    double* r1 = controle->conjuntoCortes->getCorteSagital()->getDesenhos()->getPontoReferencia(1);
    // A copy, because r1 points at live data. The point is then shifted by 6, and reading r1[0]
    // again after aplicarFase() shows whether the painter's point was put back.
    const std::array<double, 3> salvo{r1[0], r1[1], r1[2]};
    r1[0] += 6;
    controle->aplicarFase(&obliqua);
    EXPECT_TRUE(controle->angulacaoAtiva);
    EXPECT_EQ(controle->tipoAngulacao, 2);
    EXPECT_DOUBLE_EQ(r1[0], salvo[0]);
    // Set again so that the next snapshot sees the oblique cut active whatever the checks above
    // found. Reference point 3 is not recorded in panoramic mode, so x3 is 0 there and not 3.
    controle->angulacaoAtiva = true;
    controle->tipoAngulacao = 2;

    ouvinte.panVisivel = true;
    CPosicao pan;
    controle->salvarEstadoVisualizacao(&pan);
    EXPECT_EQ(pan.modo, 1);
    EXPECT_DOUBLE_EQ(pan.planoAxi.x3, 0);
}

// Builds a study with landmarks, a phase, a curve and a saved view, saves it, checks the files,
// and opens the folder with a second controller. Only values copied before the change of
// controller are compared afterwards.
TEST_F(SalvarReabrir, SavedStudyOpensAgainWithLandmarksPhasesElementsAndViews)
{
    abrirComVistas();
    // Kept as a copy, since the controller it comes from is replaced before the last comparisons.
    const QString pastaProjeto = controle->pastaProjeto;
    EXPECT_EQ(QFileInfo(pastaProjeto).fileName(), "estudo");
    for (const auto& m : {std::make_pair(10, std::array<double, 3>{1.5, 2, 3}),
                          std::make_pair(24, std::array<double, 3>{11, 12, 13})}) {
        auto* d = new CDesenho;
        d->tipo = 6;
        d->id = m.first;
        d->setPontoInicial(m.second[0], m.second[1], m.second[2]);
        controle->pontosMarcados->adicionar(d);
    }
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    // Starting from an empty list fixes the numbers: "Maxila" is number 1 at index 0, and the
    // phase made by novaFase() gets number 2 at index 1.
    fases->clear();
    auto* maxila = new CFases;
    maxila->numero = 1;
    maxila->setDescricao("Maxila");
    fases->append(maxila);
    novaCurva("Arco teste", 1);

    arranjarVistas();
    // The transfer function in use (the view may free it when it changes filters).
    auto* camada = new CFiltro3d;
    camada->ambient = 0.3;
    // Must come before novaFase(), which records the transfer function in use along with the view.
    controle->volume3d->camadas = {camada};
    // The current phase becomes the parent of the one created next; the link is checked through
    // pai after reopening.
    controle->faseAtual = maxila;
    controle->novaFase("Vista salva");
    ASSERT_EQ(fases->size(), 2);
    EXPECT_TRUE(ouvinte.chamadas.contains("objetoAdicionado 5 2"));
    const auto esperado = cameras();
    const QByteArray posicaoSalva = fases->at(1)->posicao->gravar();

    // One measurement, which accounts for the single entry of "desenhos" in projeto.json; the two
    // landmarks are not counted there.
    controle->conjuntoCortes->medidas->medidas.append(new CDesenho2d);
    // Raised by hand, so that finding it false afterwards proves that saving clears it.
    controle->modificado = true;
    ASSERT_TRUE(controle->salvarProjeto()) << controle->erroGravacao.toStdString();
    EXPECT_FALSE(controle->modificado);
    for (const char* nome : {"paciente.cef", "paciente.plan", "desenhos.dat", "posicao.dat", "filtros.dat",
                             "reload.dat", "projeto.json"})
        EXPECT_TRUE(QFile::exists(pastaProjeto + "/" + nome)) << nome;
    QFile resumo(pastaProjeto + "/projeto.json");
    ASSERT_TRUE(resumo.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(resumo.readAll()).object();
    EXPECT_EQ(json.value("desenhos").toArray().size(), 1);
    EXPECT_EQ(json.value("fases").toArray().size(), 2);
    EXPECT_FALSE(json.value("filtrosUsados").toArray().isEmpty());
    // The view state at the save: one record.
    QFile reload(pastaProjeto + "/reload.dat");
    ASSERT_TRUE(reload.open(QIODevice::ReadOnly));
    CPosicao estado;
    estado.ler(reload.readAll());
    EXPECT_EQ(reload.size(), CPosicao::TAMANHO);
    EXPECT_NEAR(estado.pos3d.x, esperado[0].posicao[0], 1e-9);
    EXPECT_DOUBLE_EQ(estado.corteAxial, 14);
    // The filter of the saved position is in the study's used filters.
    bool registrado = false;
    const QString nomeFiltro = QString::fromLatin1(fases->at(1)->posicao->filtro3d.constData());
    // Compared by its ending, as the registered name may have more in front than the bare name
    // kept in the position.
    for (const CFiltro3d* f : controle->filtros3d)
        registrado = registrado || QString::fromLatin1(f->nome.constData()).endsWith(nomeFiltro);
    EXPECT_TRUE(registrado) << nomeFiltro.toStdString();

    // A new controller with its own, empty data store opens the same file.
    novoControle();
    // Everything reached through the first controller, such as fases, maxila and camada, is out of
    // use from here on. The listener is handed to the new controller and the views get new
    // windows.
    abrirComVistas();
    ASSERT_EQ(controle->pastaProjeto, pastaProjeto);
    ASSERT_EQ(controle->pontosMarcados->desenhos.size(), 2);
    EXPECT_EQ(controle->pontosMarcados->desenhos[0]->id, 10);
    EXPECT_DOUBLE_EQ(controle->pontosMarcados->desenhos[0]->x1, 1.5);
    EXPECT_EQ(controle->pontosMarcados->desenhos[1]->id, 24);
    EXPECT_DOUBLE_EQ(controle->pontosMarcados->desenhos[1]->z1, 13);

    QList<CFases*>* lidas = controle->dadosProjeto->getFases();
    ASSERT_EQ(lidas->size(), 2);
    EXPECT_EQ(lidas->at(0)->getDescricao(), "Maxila");
    EXPECT_EQ(lidas->at(1)->getDescricao(), "Vista salva");
    EXPECT_EQ(lidas->at(1)->numero, 2);
    // Pointer equality: the parent must be the reloaded phase object itself, not merely one with
    // the same number.
    EXPECT_EQ(lidas->at(1)->pai, lidas->at(0));
    ASSERT_NE(lidas->at(1)->posicao, nullptr);
    EXPECT_EQ(lidas->at(1)->posicao->gravar(), posicaoSalva);

    // The curve element comes back with its phase.
    ASSERT_EQ(lidas->at(0)->atores.size(), 1);
    // Reopening gives the element back as a data record inside its phase, with its points, rather
    // than as a CAtor.
    const CDadosAtor* arco = lidas->at(0)->atores.first();
    EXPECT_EQ(arco->nome, "Arco teste");
    EXPECT_EQ(arco->lado, 3);
    EXPECT_EQ(arco->cor, 0x00ff00);
    ASSERT_EQ(arco->pontos.size(), 3);
    EXPECT_DOUBLE_EQ(arco->pontos[1].x, 15);

    // Activating the phase puts the saved view back.
    controle->aplicarFase(lidas->at(1)->posicao);
    // esperado was read from the first controller's views, so this also shows that the saved view
    // does not depend on the objects it was taken from.
    esperarCameras(esperado);
    EXPECT_EQ(cursor(), (std::array<double, 3>{10, 12, 14}));
    EXPECT_DOUBLE_EQ(controle->conjuntoCortes->getCorteAxial()->getPropriedade()->GetColorWindow(), 1234);
    // ... with the transfer function saved with it.
    ASSERT_EQ(controle->volume3d->camadas.size(), 1);
    // The new controller began with an empty data store, so the 0.3 can only have come from the
    // filters saved with the study.
    EXPECT_DOUBLE_EQ(controle->volume3d->camadas.first()->ambient, 0.3);
}

// Draws one template curve in two ways, into the current slice view and as a tube for a phase, and
// checks that both elements take number and visibility from the current phase.
TEST_F(SalvarReabrir, TemplateCurvesJoinTheCurrentPhaseAndView)
{
    abrirComVistas();
    QList<CFases*>* fases = controle->dadosProjeto->getFases();
    fases->clear();
    auto* fase = new CFases;
    // Number 4 at index 0, so an element that took the index instead of the number would be
    // noticed.
    fase->numero = 4;
    fase->cor = 0xff0000;
    fase->mostrar = false;
    fases->append(fase);
    controle->faseAtual = fase;
    auto* modelo = new CTemplate;
    curvas << modelo;
    modelo->adicionarItem(0, 1, 2, 3);
    modelo->adicionarItem(0, 9, 2, 3);

    // Without a current slice view nothing is drawn.
    const int antes = controle->listaAtores->size();
    controle->criarAtorTemplate(modelo, "Modelo", false);
    EXPECT_EQ(controle->listaAtores->size(), antes);

    CCorte2d* axial = controle->conjuntoCortes->getCorteAxial();
    controle->conjuntoCortes->corteAtivo = axial;
    controle->criarAtorTemplate(modelo, "Modelo", false);
    ASSERT_EQ(controle->listaAtores->size(), antes + 1);
    CAtor* e = controle->listaAtores->last();
    EXPECT_EQ(e->lado, 3);
    EXPECT_EQ(e->fase, 4);
    EXPECT_FALSE(e->respeitaAngular);
    EXPECT_EQ(e->status, 1);   // the phase is hidden
    EXPECT_FALSE(e->ator->GetVisibility());
    // A hidden phase only switches the actor's visibility off; the actor is still added to the
    // renderer.
    EXPECT_TRUE(axial->getRenderizador()->HasViewProp(e->ator));

    // A phase's template curve from a model element: tubed, its second actor in the 3-D view.
    fase->mostrar = true;
    CAtor modeloElemento;
    *modeloElemento.nome = "Canal";
    modeloElemento.curva = modelo;
    modeloElemento.espessura = 1.5;
    modeloElemento.cor = 0x0000ff;
    controle->desenharTemplateFase(&modeloElemento);
    ASSERT_EQ(controle->listaAtores->size(), antes + 2);
    CAtor* canal = controle->listaAtores->last();
    ASSERT_NE(canal->tubo, nullptr);
    // espessura is used as the radius, so a value of 1.5 gives a tube 3 wide.
    EXPECT_DOUBLE_EQ(canal->tubo->GetRadius(), 1.5);
    EXPECT_EQ(canal->tubo->GetNumberOfSides(), 50);
    EXPECT_TRUE(controle->volume3d->renderer->HasViewProp(canal->ator2));
    EXPECT_EQ(canal->status, 0);
    // The local element is destroyed when the test ends. Taking the curve away first leaves its
    // release to TearDown() alone.
    modeloElemento.curva = nullptr;
}
