// What leaves the workstation from the sample study, driven through the real main window's
// menu entries and buttons: the DICOM series of the scene's first element (checked by
// dciodvfy and reopened by the program with the same geometry), the anonymised copy, the
// STL mesh, the publishing window's volume, the DICOM conversion of a chosen file, and a
// recorded video of the study's video list (checked by ffprobe). Each says where its files
// went.
#include "JanelaPrincipalTeste.h"
#include "support/EsperaTela.h"
#include "support/LimiteTravamento.h"
#include "support/QuandoModal.h"

#include "CAtor.h"
#include "CCabecalhoDicom.h"
#include "CGravaVideo.h"
#include "CGravaVideoPST.h"
#include "CListaAtores.h"
#include "JanelasAjuste.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "CfrmGravador.h"
#include "DialogoExportarDicom.h"
#include "FixturesAbertura.h"
#include "JanelasRelatorios.h"
#include "LeituraDicom.h"
#include "support/AmostraEstudo.h"
#include "CapturaJanela.h"
#include "MapperVolumePlataforma.h"
#include "Ui_VUXQuilm.h"
#include "ui_CfrmGravador.h"
#include "views/CVolume3d.h"
#include "support/QuandoModal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkCamera.h>
#include <vtkFlyingEdges3D.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkMassProperties.h>
#include <vtkWindowedSincPolyDataFilter.h>
#include <vtkCleanPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSTLReader.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <array>
#include <iostream>
#include <cmath>
#include <set>
#include <vector>

namespace {

QStringList errosDciodvfy(const QString& arquivo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("dciodvfy"), {arquivo});
    if (!p.waitForFinished(30000))
        return {QStringLiteral("dciodvfy did not finish")};
    QStringList erros;
    for (const QString& l : QString::fromLatin1(p.readAll()).split('\n'))
        if (l.startsWith(QLatin1String("Error")))
            erros << l;
    return erros;
}

QString ffprobe(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), QStringList{"-v", "error"} + argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

void apertarOk(QWidget* dialogo)
{
    for (QPushButton* b : dialogo->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Ok"))
            emit b->pressed();
}

QByteArray tag(const QString& arquivo, quint16 grupo, quint16 elemento)
{
    auto c = CCabecalhoDicom::obter(arquivo);
    return c && c->valido ? c->texto(grupo, elemento).trimmed() : QByteArray("<unreadable>");
}

} // namespace

class SaidasAmostra : public JanelaPrincipalTeste
{
public:
    static void SetUpTestSuite()
    {
        registrarJanelasRelatorios();
        JanelaPrincipalTeste::SetUpTestSuite();
        CParametros* p = CParametros::getInstancia();
        p->gravarValor("NaoFechar", "S", false);
        p->gravarValor("MostraCompactar", "N", false);
        VUXQuilm::reiniciarPrograma() = [] {};
        // A copy of the sample with the identifiers a clinic's study carries.
        copia = new QTemporaryDir();
        const QStringList arquivos = copiarAmostra(copia->path() + "/Cranium");
        if (arquivos.isEmpty()) {
            delete copia;
            copia = nullptr;
            return;
        }
        QProcess::execute("dcmodify", QStringList{"-nb", "-i", "(0010,0030)=19700101", "-i", "(0008,0050)=ACC0042",
                                                  "-i", "(0008,0080)=Clinica Sorriso", "-m", "(0010,0020)=PAC-77"}
                                          + arquivos);
    }
    static void TearDownTestSuite()
    {
        delete copia;
        copia = nullptr;
        JanelaPrincipalTeste::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!copia)
            GTEST_SKIP() << "no sample study (invesalius-examples missing)";
        p->idioma = "en";
        perguntador->perguntas.clear();
        perguntador->esquecerRespostas();
        estudo = copia->path() + "/Cranium";
        janela->abrirG(estudo);
        c = janela->controleExame;
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->getImagemAtual(), nullptr);
    }
    void TearDown() override
    {
        for (CfrmGravador* g : janela->findChildren<CfrmGravador*>())
            delete g;
        if (janela->controleExame)
            janela->controleExame->modificado = false;
        liberarEstudo(janela);
        JanelaPrincipalTeste::TearDown();
        p->idioma = "pt-BR";
    }
    void acionar(const char* nome)
    {
        QAction* acao = janela->findChild<QAction*>(nome);
        ASSERT_NE(acao, nullptr) << nome;
        acao->trigger();
    }
    bool disse(const QString& trecho) const
    {
        for (const QString& t : perguntador->textos())
            if (t.contains(trecho))
                return true;
        return false;
    }
    QString mensagens() const { return perguntador->textos().join(" | "); }
    // File > Save As > STL: the guided routine "Gerar STL" it opens (null when none shows).
    QDialog* abrirRotinaStl()
    {
        QAction* acao = janela->findChild<QAction*>("actionSalvar_como_STL");
        if (!acao)
            return nullptr;
        acao->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "rotina" && w->property("rotina").toString() == "Gerar STL" && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }

    static QTemporaryDir* copia;
    CParametros* p = CParametros::getInstancia();
    QString estudo;
    CControleExame* c = nullptr;
    QTemporaryDir t;
};

QTemporaryDir* SaidasAmostra::copia = nullptr;

TEST_F(SaidasAmostra, SerieDicomDoPrimeiroElementoPassaNoValidadorEReabreComAMesmaGeometria)
{
    ASSERT_FALSE(c->listaAtores->isEmpty());
    ASSERT_TRUE(c->listaAtores->at(0)->volume);
    c->elementoSelecionado = 3;
    int dim[3];
    double esp[3];
    c->getImagemAtual()->GetDimensions(dim);
    c->getImagemAtual()->GetSpacing(esp);

    const QString destino = t.path() + "/serie";
    QDir().mkpath(destino);
    perguntador->responder(destino);
    QStringList rotulos;
    int itensVolume = -1;
    quandoModal(
        [&](QWidget* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                rotulos << l->text();
            if (auto* volume = d->findChild<QComboBox*>("cmbVolume"))
                itensVolume = volume->count();
            apertarOk(d);
        },
        [&] { acionar("actionSalvar_como_DICOM_Multi_Files"); });
    EXPECT_EQ(c->elementoSelecionado, 3);   // the current element is given back
    EXPECT_TRUE(rotulos.contains("Export DICOM Tags?"));
    EXPECT_TRUE(rotulos.contains("Articulator:"));
    EXPECT_EQ(itensVolume, 2);   // no second volume: "Original" and "Com filtros"
    ASSERT_TRUE(disse(QStringLiteral("DICOM series written: %1 files in %2").arg(dim[2]).arg(destino))) << mensagens().toStdString();
    const QStringList escritos = QDir(destino).entryList({"*.dcm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(escritos.size(), dim[2]);
    if (!QStandardPaths::findExecutable("dciodvfy").isEmpty())
        for (const QString& f : {escritos.first(), escritos[dim[2] / 2], escritos.last()})
            EXPECT_EQ(errosDciodvfy(destino + "/" + f), QStringList()) << f.toStdString();
    EXPECT_EQ(tag(destino + "/" + escritos.first(), 0x0010, 0x0010), "SAMPLE^HEAD");   // tags copied

    // The program opens the series again with the same grid.
    liberarEstudo(janela);
    janela->abrirG(destino);
    ASSERT_NE(janela->controleExame, nullptr);
    int dim2[3];
    double esp2[3];
    janela->controleExame->getImagemAtual()->GetDimensions(dim2);
    janela->controleExame->getImagemAtual()->GetSpacing(esp2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dim2[i], dim[i]) << i;
        EXPECT_NEAR(esp2[i], esp[i], 1e-3) << i;
    }
}

TEST_F(SaidasAmostra, SerieDicomSemElementoNaPosicaoAtualERecusadaSemPerguntarAPasta)
{
    c->elementoSelecionado = c->listaAtores->size();
    dialogoExportarDicomMulti();
    EXPECT_TRUE(disse("There is no volume at the current place of the element list")) << mensagens().toStdString();
    for (const auto& q : perguntador->perguntas)
        EXPECT_NE(q.tipo, "pasta");
    // A cancelled folder dialog exports nothing and says nothing.
    perguntador->perguntas.clear();
    c->elementoSelecionado = 0;
    dialogoExportarDicomMulti();
    ASSERT_EQ(perguntador->perguntas.size(), 1);
    EXPECT_EQ(perguntador->perguntas[0].tipo, "pasta");
    EXPECT_EQ(perguntador->perguntas[0].titulo, "Open Folder");
}

TEST_F(SaidasAmostra, CopiaAnonimaNaoLevaNomeIdNascimentoAcessoNemInstituicao)
{
    const QString origem = estudo + "/IM0001.dcm";
    ASSERT_EQ(tag(origem, 0x0010, 0x0020), "PAC-77");
    ASSERT_EQ(tag(origem, 0x0008, 0x0080), "Clinica Sorriso");
    // Asked where; the copy goes there in a folder named after the series, never among the
    // originals.
    perguntador->responder(t.path());
    acionar("actionSalvar_como_DICOM_Anonimo");
    ASSERT_FALSE(perguntador->perguntas.isEmpty());
    EXPECT_EQ(perguntador->perguntas[0].tipo, "pasta");
    const QString pasta = t.path() + "/Cranium_anonimo";
    ASSERT_TRUE(disse("Anonymous copy written to " + pasta)) << mensagens().toStdString();
    EXPECT_FALSE(QFileInfo::exists(estudo + "/anonimo"));
    const QStringList copias = QDir(pasta).entryList({"*.dcm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(copias.size(), 108);
    for (const QString& f : {copias.first(), copias.last()}) {
        const QString arquivo = pasta + "/" + f;
        EXPECT_EQ(tag(arquivo, 0x0010, 0x0010), "Paciente VUX");
        EXPECT_EQ(tag(arquivo, 0x0010, 0x0020), "");
        EXPECT_EQ(tag(arquivo, 0x0010, 0x0030), "");
        EXPECT_EQ(tag(arquivo, 0x0008, 0x0050), "");
        EXPECT_EQ(tag(arquivo, 0x0008, 0x0080), "");
        QFile bruto(arquivo);
        ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
        const QByteArray bytes = bruto.readAll();
        for (const char* identificador : {"SAMPLE^HEAD", "PAC-77", "19700101", "ACC0042", "Clinica Sorriso"})
            EXPECT_FALSE(bytes.contains(identificador)) << f.toStdString() << " " << identificador;
    }
    QDir(pasta).removeRecursively();
}

// Tools > Average Density crops around the cursor while its window is open; closed, the
// study is whole again: the DICOM series has every slice and the STL mesh its triangles,
// and the crop box, the crop switch and "ignorarRecorte" are as before.
TEST_F(SaidasAmostra, ExportacoesDepoisDaDensidadeMediaLevamOEstudoInteiro)
{
    registrarJanelasAjuste();
    int dim[3];
    c->getImagemAtual()->GetDimensions(dim);
    ASSERT_EQ(dim[2], 108);
    const CCaixaRecorte antes = *c->conjuntoCortes->caixaRecorte;
    const bool fatiadoAntes = c->fatiado;
    const QString ignorarAntes = p->lerValor("ignorarRecorte");

    acionar("actionDensidade_Media");
    QDialog* densidade = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Mean Density")
            densidade = d;
    ASSERT_NE(densidade, nullptr);
    // While it is open it measures its cube around the cursor.
    EXPECT_TRUE(c->fatiado);
    EXPECT_EQ(p->lerValor("ignorarRecorte"), "S");
    EXPECT_NEAR(c->conjuntoCortes->caixaRecorte->x2 - c->conjuntoCortes->caixaRecorte->x1, 5.0, 1e-9);
    QPushButton* ok = nullptr;
    for (QPushButton* b : densidade->findChildren<QPushButton*>())
        if (b->text() == "Ok")
            ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const CCaixaRecorte* caixa = c->conjuntoCortes->caixaRecorte;
    EXPECT_EQ(c->fatiado, fatiadoAntes);
    EXPECT_EQ(p->lerValor("ignorarRecorte"), ignorarAntes);
    EXPECT_EQ(std::vector<double>({caixa->x1, caixa->x2, caixa->y1, caixa->y2, caixa->z1, caixa->z2}),
              std::vector<double>({antes.x1, antes.x2, antes.y1, antes.y2, antes.z1, antes.z2}));

    // Save As > Multi-File DICOM: every slice of the study.
    c->elementoSelecionado = 0;
    const QString destino = t.path() + "/serie";
    QDir().mkpath(destino);
    perguntador->responder(destino);
    quandoModal([](QWidget* d) { apertarOk(d); }, [&] { acionar("actionSalvar_como_DICOM_Multi_Files"); });
    EXPECT_TRUE(disse(QStringLiteral("DICOM series written: %1 files in %2").arg(dim[2]).arg(destino)))
        << mensagens().toStdString();
    const QStringList escritos = QDir(destino).entryList({"*.dcm"}, QDir::Files, QDir::Name);
    ASSERT_EQ(escritos.size(), dim[2]);
    // Rows and Columns (binary, little endian): the whole slice, not the cube around the cursor.
    const auto us = [&](quint16 elemento) {
        const QByteArray v = tag(destino + "/" + escritos.first(), 0x0028, elemento);
        return v.size() == 2 ? int(quint8(v[0])) | int(quint8(v[1])) << 8 : -1;
    };
    EXPECT_EQ(us(0x0010), dim[1]);
    EXPECT_EQ(us(0x0011), dim[0]);

    // Save As > STL: the skull, not a mesh of nothing.
    QDialog* rotina = abrirRotinaStl();
    ASSERT_NE(rotina, nullptr);
    auto* gerar = rotina->findChild<QAbstractButton*>("btnGerarSTL");
    ASSERT_NE(gerar, nullptr);
    gerar->click();
    const QString stl = c->pastaProjeto + "/cranio_posicionado.stl";
    ASSERT_TRUE(disse("STL mesh written: " + stl)) << mensagens().toStdString();
    auto leitor = vtkSmartPointer<vtkSTLReader>::New();
    const QByteArray nome = QFile::encodeName(stl);
    leitor->SetFileName(nome.constData());
    leitor->Update();
    EXPECT_GT(leitor->GetOutput()->GetNumberOfPolys(), 1000);
    double b[6];
    leitor->GetOutput()->GetBounds(b);
    EXPECT_GT(b[5] - b[4], 100.0) << "the mesh is not the whole skull";
}

// A mesh without a triangle (here: a crop box that holds no bone) is not written and the
// user is told so, never "written".
TEST_F(SaidasAmostra, MalhaVaziaNaoEGravadaNemDitaGravada)
{
    CCaixaRecorte* caixa = c->conjuntoCortes->caixaRecorte;
    caixa->x1 = 1;
    caixa->x2 = 3;
    caixa->y1 = 1;
    caixa->y2 = 3;
    caixa->z1 = 1;
    caixa->z2 = 3;
    caixa->calcularCentroTamanho();
    c->fatiado = true;
    const QString stl = c->pastaProjeto + "/cranio_posicionado.stl";
    QFile::remove(stl);
    QDialog* rotina = abrirRotinaStl();
    ASSERT_NE(rotina, nullptr);
    rotina->findChild<QAbstractButton*>("btnGerarSTL")->click();
    EXPECT_FALSE(disse("STL mesh written")) << mensagens().toStdString();
    EXPECT_TRUE(disse("The STL mesh was not written: the mesh is empty")) << mensagens().toStdString();
    EXPECT_FALSE(QFileInfo::exists(stl));
    c->fatiado = false;
}

// Create STL (File > Save As > STL, "Update STL") adds the bone surface to the study: Exit
// then asks whether to save, and the surface is there again when the saved study reopens.
TEST_F(SaidasAmostra, SairDepoisDeCriarStlPerguntaEAMalhaVoltaAoReabrir)
{
    // The surface's triangles, and where it stands in the scene.
    std::vector<double> lugar;
    const auto triangulosDaSuperficie = [&lugar](CControleExame* exame) {
        vtkIdType maior = 0;
        for (CAtor* elemento : *exame->listaAtores)
            if (elemento->ator && !elemento->volume)
                if (auto* malha = vtkPolyData::SafeDownCast(elemento->ator->GetMapper()->GetInput()))
                    if (malha->GetNumberOfPolys() > maior) {
                        maior = malha->GetNumberOfPolys();
                        const double* b = elemento->ator->GetBounds();
                        lugar.assign(b, b + 6);
                    }
        return maior;
    };
    c->modificado = false;
    QDialog* rotina = abrirRotinaStl();
    ASSERT_NE(rotina, nullptr);
    auto* atualizar = rotina->findChild<QAbstractButton*>("btnAtualizarSTL");
    ASSERT_NE(atualizar, nullptr);
    atualizar->click();
    rotina->close();
    const vtkIdType triangulos = triangulosDaSuperficie(c);
    ASSERT_GT(triangulos, 1000);
    const std::vector<double> lugarAntes = lugar;
    EXPECT_TRUE(c->modificado);

    {
        PerguntadorSalvar respostas;
        respostas.respostasSalvar = {QMessageBox::Yes};
        janela->show();
        janela->ui->actionSair->trigger();
        EXPECT_EQ(respostas.perguntasSalvar, 1) << respostas.textos().join(" | ").toStdString();
    }
    // The suite's asker answers again.
    Perguntador::instalar(perguntador);

    liberarEstudo(janela);
    janela->abrirG(estudo);
    c = janela->controleExame;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(triangulosDaSuperficie(c), triangulos);
    ASSERT_EQ(lugar.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(lugar[i], lugarAntes[i], 0.01) << i;
}

TEST_F(SaidasAmostra, StlEVolumeDoPublicadorSaoGravadosEDitos)
{
    // "Salvar como STL" opens the guided routine; its "Gerar STL" makes the bone surface at
    // the routine's threshold and writes it.
    QDialog* rotina = abrirRotinaStl();
    ASSERT_NE(rotina, nullptr);
    auto* gerar = rotina->findChild<QAbstractButton*>("btnGerarSTL");
    ASSERT_NE(gerar, nullptr);
    gerar->click();
    // The skull in its pose: the export's "_posicionado" name.
    const QString stl = c->pastaProjeto + "/cranio_posicionado.stl";
    ASSERT_TRUE(disse("STL mesh written: " + stl)) << mensagens().toStdString();
    EXPECT_GT(QFileInfo(stl).size(), 100000);
    // The routine's defaults have equal lower and upper thresholds (400): one surface, no
    // triangle twice, and the area of the iso-surface of the volume the routine meshes (the
    // volume at its "Compactar" level) within 1 %.
    {
        auto leitor = vtkSmartPointer<vtkSTLReader>::New();
        const QByteArray nome = QFile::encodeName(stl);
        leitor->SetFileName(nome.constData());
        leitor->MergingOn();
        leitor->Update();
        vtkPolyData* malha = leitor->GetOutput();
        ASSERT_GT(malha->GetNumberOfPolys(), 1000);
        std::set<std::array<vtkIdType, 3>> vistos;
        vtkIdType duplicados = 0;
        auto celula = vtkSmartPointer<vtkIdList>::New();
        for (vtkIdType i = 0; i < malha->GetNumberOfCells(); ++i) {
            malha->GetCellPoints(i, celula);
            if (celula->GetNumberOfIds() != 3)
                continue;
            std::array<vtkIdType, 3> t{celula->GetId(0), celula->GetId(1), celula->GetId(2)};
            std::sort(t.begin(), t.end());
            duplicados += !vistos.insert(t).second;
        }
        EXPECT_EQ(duplicados, 0) << "of " << malha->GetNumberOfPolys() << " triangles";

        auto volume = vtkSmartPointer<vtkImageData>::New();
        volume->DeepCopy(vtkImageData::SafeDownCast(c->mapperVolume->GetInput()));
        auto reamostra = vtkSmartPointer<vtkImageResample>::New();
        reamostra->SetInputData(volume);
        reamostra->SetDimensionality(3);
        for (int a = 0; a < 3; ++a)
            reamostra->SetAxisMagnificationFactor(a, 0.4);   // "Compactar" 4
        auto iso = vtkSmartPointer<vtkFlyingEdges3D>::New();
        iso->SetInputConnection(reamostra->GetOutputPort());
        iso->SetValue(0, 400);
        auto conexo = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
        conexo->SetInputConnection(iso->GetOutputPort());
        conexo->SetExtractionModeToLargestRegion();
        auto areaIso = vtkSmartPointer<vtkMassProperties>::New();
        areaIso->SetInputConnection(conexo->GetOutputPort());
        areaIso->Update();
        auto areaMalha = vtkSmartPointer<vtkMassProperties>::New();
        areaMalha->SetInputData(malha);
        areaMalha->Update();
        // The routine smooths its surface (VTK's windowed sinc with its defaults), which takes
        // off the voxel steps and some area: the yardstick is the flying-edges surface
        // smoothed the same way, within 1 %; unsmoothed it has about a tenth more area.
        auto normais = vtkSmartPointer<vtkPolyDataNormals>::New();
        normais->SetInputConnection(iso->GetOutputPort());
        normais->SetFeatureAngle(60);
        auto limpa = vtkSmartPointer<vtkCleanPolyData>::New();
        limpa->SetInputConnection(normais->GetOutputPort());
        auto sinc = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
        sinc->SetInputConnection(limpa->GetOutputPort());
        auto conexoSuave = vtkSmartPointer<vtkPolyDataConnectivityFilter>::New();
        conexoSuave->SetInputConnection(sinc->GetOutputPort());
        conexoSuave->SetExtractionModeToLargestRegion();
        auto areaSuave = vtkSmartPointer<vtkMassProperties>::New();
        areaSuave->SetInputConnection(conexoSuave->GetOutputPort());
        areaSuave->Update();
        EXPECT_NEAR(areaMalha->GetSurfaceArea() / areaSuave->GetSurfaceArea(), 1.0, 0.01)
            << areaMalha->GetSurfaceArea() << " mm2 against " << areaSuave->GetSurfaceArea() << " mm2 (unsmoothed "
            << areaIso->GetSurfaceArea() << " mm2)";
        EXPECT_NEAR(areaMalha->GetVolume() / areaSuave->GetVolume(), 1.0, 0.01)
            << areaMalha->GetVolume() << " mm3 against " << areaSuave->GetVolume() << " mm3";
        EXPECT_LT(areaMalha->GetSurfaceArea(), areaIso->GetSurfaceArea());
    }

    acionar("actionSalvar_como_MHD");
    auto gravadores = janela->findChildren<CfrmGravador*>();
    ASSERT_EQ(gravadores.size(), 1);
    gravadores.first()->ui->btnGerar->click();
    const QString volume = c->pastaProjeto + "/Volume.dvux";
    ASSERT_TRUE(QFileInfo::exists(volume)) << mensagens().toStdString();
    QFile f(volume);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(64).startsWith("ObjectType = Image"));
    EXPECT_TRUE(disse("Volume.dvux")) << mensagens().toStdString();
}

// Not an export, but it needs a volume of the sample's size: a drag in the 3-D pane draws
// coarse frames while the mouse moves, and the full-quality frame follows once it stops.
TEST_F(SaidasAmostra, Vista3dVoltaAQualidadeTotalDepoisDeArrastar)
{
    janela->resize(1400, 900);
    janela->show();
    ASSERT_TRUE(aguardarTela(janela));
    auto* vista = janela->findChild<QVTKOpenGLNativeWidget*>("janelaVTK_0");
    ASSERT_NE(vista, nullptr);
    ASSERT_TRUE(vista->isVisible());
    auto* mapper = MapperVolumePlataforma::SafeDownCast(c->mapperVolume);
    ASSERT_NE(mapper, nullptr);
    const auto enviar = [vista](QEvent::Type tipo, QPoint p, Qt::MouseButtons botoes) {
        QMouseEvent e(tipo, p, vista->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      botoes, Qt::NoModifier);
        QCoreApplication::sendEvent(vista, &e);
    };
    // The drag asks for 500 frames a second, more than any machine draws the sample's volume
    // at full resolution: its frames must be coarse, whatever the machine.
    ASSERT_NE(vista->interactor(), nullptr);
    const double taxaAntes = vista->interactor()->GetDesiredUpdateRate();
    vista->interactor()->SetDesiredUpdateRate(500);
    const QPoint centro = vista->rect().center();
    float maisGrossa = 1.0f;
    enviar(QEvent::MouseButtonPress, centro, Qt::LeftButton);
    for (int i = 1; i <= 30; ++i) {
        enviar(QEvent::MouseMove, centro + QPoint(4 * i, 2 * i), Qt::LeftButton);
        QCoreApplication::processEvents();
        maisGrossa = std::max(maisGrossa, mapper->distanciaAmostraImagem());
    }
    enviar(QEvent::MouseButtonRelease, centro + QPoint(120, 60), Qt::NoButton);
    vista->interactor()->SetDesiredUpdateRate(taxaAntes);
    EXPECT_GT(maisGrossa, 1.0f) << "the drag's frames were not coarse";
    // The still frame after the release is at full quality.
    EXPECT_TRUE(QTest::qWaitFor([mapper] { return mapper->distanciaAmostraImagem() == 1.0f; }, LIMITE_TRAVAMENTO_MS))
        << "coarsest while dragging: " << maisGrossa << ", after: " << mapper->distanciaAmostraImagem();
    const QString arquivo = qEnvironmentVariable("TAVUKO_SHOT_3D");
    if (!arquivo.isEmpty())
        capturarJanelaImagem(vista->renderWindow(), 1).save(arquivo);
}

TEST_F(SaidasAmostra, ConversaoLeOArquivoEscolhido)
{
    // The sample's files are read as they are: its folder is not rewritten.
    perguntador->responder(estudo + "/IM0001.dcm");
    acionar("actionConverter_DICOM");
    EXPECT_TRUE(disse("can be read as they are; nothing was converted")) << mensagens().toStdString();
    EXPECT_FALSE(QFileInfo::exists(estudo + "/backup"));

    // A folder of JPEG 2000 files is rewritten in place, the originals kept aside.
    const QString j2k = t.path() + "/j2k";
    const QStringList arquivos = serie(j2k, 16);
    for (const QString& a : arquivos)
        ASSERT_TRUE(paraJpeg2000(a));
    ASSERT_FALSE(podeLerDicomDireto(QFile::encodeName(arquivos.first()).constData()));
    perguntador->perguntas.clear();
    perguntador->responder(arquivos.first());
    acionar("actionConverter_DICOM");
    EXPECT_TRUE(disse("DICOM folder converted: " + j2k)) << mensagens().toStdString();
    EXPECT_TRUE(podeLerDicomDireto(QFile::encodeName(arquivos.first()).constData()));
    EXPECT_EQ(QDir(j2k + "/backup").entryList(QDir::Files).size(), arquivos.size());
}

TEST_F(SaidasAmostra, VideoGravadoDaListaTemOsQuadrosEADuracaoETodoOGiro)
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const int fpsAntes = p->frameVideo;
    p->frameVideo = 10;
    QDir(p->caminhoDados("GravaVideo")).removeRecursively();
    CGravaVideo d;
    d.id = 1;
    d.nome = "Giro";
    d.avaliacao = 12;
    d.inicio = 0;
    d.fim = 90;
    d.eixo = 0;
    d.tempo = 2;
    d.complemento = "lado esq";
    d.janela = 0;
    ASSERT_TRUE(CGravaVideoPST().salvarArquivo("1.gvd", d));

    // The 3-D pane is filmed as the user sees it: the window is on the screen.
    janela->show();
    QApplication::processEvents();
    vtkCamera* camera = c->volume3d->renderer->GetActiveCamera();
    double antes[3];
    camera->GetDirectionOfProjection(antes);
    emit janela->ui->btnVideoGerar->pressed();
    QElapsedTimer relogio;
    relogio.start();
    while (janela->videosEmExecucao() && relogio.elapsed() < 180000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    p->frameVideo = fpsAntes;
    ASSERT_FALSE(janela->videosEmExecucao());

    const QString video = c->pastaProjeto + "/12ladoesq.mp4";
    EXPECT_EQ(janela->nomeVideoAtual, "12ladoesq");
    ASSERT_TRUE(disse("Videos written:\n" + video)) << mensagens().toStdString();
    EXPECT_EQ(ffprobe({"-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames", "-of",
                       "csv=p=0", video}),
              "20");
    EXPECT_NEAR(ffprobe({"-show_entries", "format=duration", "-of", "csv=p=0", video}).toDouble(), 2.0, 0.01);
    double depois[3];
    camera->GetDirectionOfProjection(depois);
    EXPECT_NEAR(vtkMath::DegreesFromRadians(std::acos(std::min(1.0, vtkMath::Dot(antes, depois)))), 90.0, 0.5);
}
