// The 2-D display-filter panel on an open study: sliders and boxes in step, Enter in the
// boxes, the percentage slider, BAR memory and "Off", the preset tree's grouping and
// default selection, and the preset files written by "Add", save and delete.
#include "CaminhosTeste.h"
#include "exam/ExameTeste.h"
#include "persistence/CBuildPST.h"
#include "persistence/CDicomInfoPST.h"
#include "persistence/CElementoDicom.h"
#include "persistence/CFiltro2d.h"
#include "persistence/CGravadorRegistro.h"
#include "views/CCorte2d.h"
#include "panes/CfrmFiltro2d.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <vtkImageProperty.h>

namespace {

// Gives the study a known voxel pattern. The 20 x 20 x 10 grid has 4000 points and the value is
// the point index modulo 2000, so the first five slices run from 0 to 1999 and the last five
// repeat them.
vtkSmartPointer<vtkImageData> volumePequeno()
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(20, 20, 10);
    v->SetSpacing(0.5, 0.5, 0.5);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(v->GetScalarPointer());
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i)
        p[i] = static_cast<short>(i % 2000);
    return v;
}

// Appends without looking for an element with the same tag, so a test that changes a tag clears
// the list first.
void elemento(CDicomInfoPST* info, const char* tag, const char* valor)
{
    auto* e = new CElementoDicom;
    e->tag = tag;
    e->valor = valor;
    info->lista.append(e);
}

// A preset file from its three records (the 64-byte record layout, three times).
QByteArray bytesPreset(const CFiltroCorte& mpr, const CFiltroCorte& pan, const CFiltroCorte& cortes)
{
    // Builds the expected record by hand instead of through CFiltro2d, so that a change in the
    // file layout shows up as a byte difference. The integer takes bytes 0 to 3, bytes 4 to 7 stay
    // zero, and seven doubles fill offsets 8 to 63.
    auto registro = [](const CFiltroCorte& f) {
        QByteArray b(64, '\0');
        auto real = [&b](int offset, double v) {
            quint64 bits;
            // The double's bits are copied into an integer so that shifts can write them lowest
            // byte first on any host. For 1.0, bits 0x3FF0000000000000, the last two bytes of the
            // field become F0 and 3F.
            std::memcpy(&bits, &v, 8);
            for (int i = 0; i < 8; ++i)
                b[offset + i] = char((bits >> (8 * i)) & 0xff);
        };
        // Unsigned, so the shifts below are well defined for a negative value too.
        const quint32 s = static_cast<quint32>(f.sharpen);
        for (int i = 0; i < 4; ++i)
            b[i] = char((s >> (8 * i)) & 0xff);
        real(8, f.raio);
        real(16, f.window);
        real(24, f.level);
        real(32, f.ambiente);
        real(40, f.difuso);
        real(48, f.opacidade);
        real(56, f.thickness);
        return b;
    };
    // The record order is part of the format: MPR, panoramic, cross-sections, 192 bytes in all.
    return registro(mpr) + registro(pan) + registro(cortes);
}

// A file that cannot be opened gives an empty array, which can never equal the 192 expected bytes,
// so a missing preset fails the comparison.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Window, level, sharpening and radius go into the MPR record alone. The panoramic record gets
// twice the thickness, so 2.5 gives 5 there and a mix-up of the two records is noticed. The ASSERT
// returns from this helper only; the calling test goes on.
void gravarPreset(const QString& caminho, double janela, double nivel, int nitidez = 0, double raio = 0,
                  double espessura = 0)
{
    QDir().mkpath(QFileInfo(caminho).path());
    CFiltro2d f;
    f.filtroMpr.window = janela;
    f.filtroMpr.level = nivel;
    f.filtroMpr.sharpen = nitidez;
    f.filtroMpr.raio = raio;
    f.filtroMpr.thickness = espessura;
    f.filtroPan.thickness = espessura * 2;
    ASSERT_TRUE(f.salvarArquivo(caminho));
}

} // namespace

// Opens a small study with windows for each test but leaves the panel to the test, because presets
// and display values often have to be in place before the panel is built.
class PainelFiltro2d : public ExameTeste
{
protected:
    // The order matters: the base set-up comes first, and the study must be open before its DICOM
    // info can be fetched. Clearing the list leaves the scanner model as the only element, and the
    // tests expect "Scan1 model" to lead to the preset folder "scan1".
    void SetUp() override
    {
        ExameTeste::SetUp();
        QDir().mkpath(caminho("estudo"));
        abrirComJanelas(caminho("estudo/Volume.dvux"), volumePequeno());
        info = controle->dadosProjeto->getDicomInfo();
        info->lista.clear();
        elemento(info, "0008,1090", "Scan1 model");
        dados = CParametros::getInstancia()->pastaDados;
    }
    // Tests read this to see what the panel really applied, as opposed to what its sliders and
    // boxes show.
    vtkImageProperty* propriedade() { return controle->conjuntoCortes->getCorteAxial()->getPropriedade(); }

    CDicomInfoPST* info = nullptr;
    QString dados;
};

TEST_F(PainelFiltro2d, SlidersAndBoxesStayInStep)
{
    CfrmFiltro2d painel;
    EXPECT_EQ(painel.janelaAtual, 3);
    // The radius slider counts hundredths: 300 stands for 3.00, and 1.5 typed in the box below
    // puts it at 150.
    EXPECT_EQ(painel.sldRadius->maximum(), 300);
    painel.sldWindow->setValue(1234);
    EXPECT_EQ(painel.txtWindow->text(), "1234");
    // With the panoramic window hidden the MPR property changes on release only.
    EXPECT_NE(propriedade()->GetColorWindow(), 1234);
    // Emitted by hand because setValue changes the value without a mouse release.
    emit painel.sldWindow->sliderReleased();
    EXPECT_EQ(propriedade()->GetColorWindow(), 1234);

    painel.txtRadius->setText("1.5");
    QTest::keyClick(painel.txtRadius, Qt::Key_Return);
    EXPECT_EQ(painel.sldRadius->value(), 150);
    EXPECT_EQ(painel.txtRadius->text(), "1.5");
    // Text that is not a number ends at the slider's normal minimum, 1.
    painel.txtWindow->setText("abc");
    QTest::keyClick(painel.txtWindow, Qt::Key_Return);
    EXPECT_EQ(painel.sldWindow->value(), 1);
    // The threshold box differs from the others: Enter in it does not move its slider, so the
    // value from before is kept for the comparison.
    const int limiar = painel.sldThreshold->value();
    painel.txtThreshold->setText("500");
    QTest::keyClick(painel.txtThreshold, Qt::Key_Return);
    EXPECT_EQ(painel.sldThreshold->value(), limiar);

    // Opacity cross-fades the second layer.
    painel.sldOpacidade->setValue(30);
    painel.aplicar();
    // The slider is in percent: 30 gives the first layer 0.3 and the second the remaining 0.7.
    EXPECT_DOUBLE_EQ(propriedade()->GetOpacity(), 0.3);
    EXPECT_NEAR(controle->conjuntoCortes->propriedade2->GetOpacity(), 0.7, 1e-12);

    // Fine tuning ranges around the value, and back.
    painel.sldWindow->setValue(500);
    painel.chkAjusteFino->click();
    // The fine range is the current value minus and plus 1000, so with 500 the minimum may fall
    // below the normal limit of 1.
    EXPECT_EQ(painel.sldWindow->minimum(), -500);
    EXPECT_EQ(painel.sldWindow->maximum(), 1500);
    painel.chkAjusteFino->click();
    EXPECT_EQ(painel.sldWindow->minimum(), 1);
    EXPECT_EQ(painel.sldWindow->maximum(), 20000);

    // A mouse window of exactly 20000 shows in the box and leaves the slider.
    painel.sldWindow->setValue(700);
    // Set on the property directly, bypassing the panel, as a mouse drag in a view would;
    // atualizarWL then brings the value back into the panel.
    propriedade()->SetColorWindow(20000);
    painel.atualizarWL();
    EXPECT_EQ(painel.txtWindow->text(), "20000");
    EXPECT_EQ(painel.sldWindow->value(), 700);
}

TEST_F(PainelFiltro2d, TreeGroupsPresetsSelectsTheDefaultAndAppliesThePercentage)
{
    // Rows, columns and pixel spacing, from which the field-of-view name is formed. The backslash
    // separates the two spacing values in DICOM.
    elemento(info, "0028,0010", "20");
    elemento(info, "0028,0011", "20");
    elemento(info, "0028,0030", "0.5\\0.5");
    const QString fov = info->getNomeFov() + ".f2d";
    // With an empty name the preset would be called just ".f2d" and the check of the default
    // selection would prove nothing.
    ASSERT_FALSE(fov.startsWith(".f2d"));
    // Named after the field of view, which is what makes it the default selection among the
    // scanner's presets.
    gravarPreset(dados + "Filtros/scan1/" + fov, 2000, 400, 0, 0, 2.5);
    gravarPreset(dados + "Filtros/scan1/Outro.f2d", 1000, 100);
    gravarPreset(dados + "Filtros/outroaparelho/X.f2d", 10, 1);
    gravarPreset(dados + "Filtros/Solto.f2d", 10, 1);
    // The study was opened in SetUp, before these files existed, so its preset list has to be read
    // again before the panel is built.
    controle->dadosProjeto->recarregarFiltros2d();

    CfrmFiltro2d painel;
    QTreeWidget* arvore = painel.tvwFiltros;
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), "scan1");
    // The second top item is not a group but the entry that shows all presets; it is recognised by
    // the marker -1000 in its status-tip role.
    EXPECT_EQ(arvore->topLevelItem(1)->data(0, Qt::StatusTipRole).toInt(), -1000);
    ASSERT_NE(arvore->currentItem(), nullptr);
    EXPECT_EQ(arvore->currentItem()->text(0), fov);
    EXPECT_EQ(painel.txtThickMpr->text(), "2.5");
    EXPECT_EQ(painel.txtThickPan->text(), "5");

    // A group item applies nothing; a preset applies its MPR record.
    painel.selecionaFiltro(arvore->topLevelItem(0), 0);
    painel.selecionaFiltro(arvore->currentItem(), 0);
    EXPECT_EQ(propriedade()->GetColorWindow(), 2000);
    EXPECT_EQ(controle->nomeFiltro2d, "scan1/" + fov);

    // Percentage: 50 % of the preset's window and level, applied on release.
    painel.sldPercentagem->setValue(50);
    // The percentage scales the values stored in the preset: 2000 and 400 become 1000 and 200. The
    // sliders follow at once, the property on release.
    EXPECT_EQ(painel.txtPercentagem->text(), "50");
    EXPECT_EQ(painel.sldWindow->value(), 1000);
    EXPECT_EQ(painel.sldLevel->value(), 200);
    emit painel.sldPercentagem->sliderReleased();
    EXPECT_EQ(propriedade()->GetColorWindow(), 1000);

    // All presets: group items by folder, loose ones under the no-group item.
    painel.selecionaFiltro(arvore->topLevelItem(1), 0);
    // Choosing the show-all entry refills the tree, so the texts are collected afresh and checked
    // without relying on their order.
    QStringList topo;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i)
        topo << arvore->topLevelItem(i)->text(0);
    EXPECT_TRUE(topo.contains(painel.textoGrupo + " scan1"));
    EXPECT_TRUE(topo.contains(painel.textoGrupo + " outroaparelho"));
    EXPECT_TRUE(topo.contains(painel.textoSemGrupo));
    EXPECT_FALSE(topo.contains(QStringLiteral("Show all")));
    // Takes the folder and file name relative to the presets folder, and applies the preset
    // without a release or a click.
    painel.setFiltro("outroaparelho/X.f2d");
    EXPECT_EQ(propriedade()->GetColorWindow(), 10);
    // Moving the percentage with a group item current changes only the box.
    arvore->setCurrentItem(arvore->topLevelItem(0));
    const int janela = painel.sldWindow->value();
    painel.sldPercentagem->setValue(120);
    EXPECT_EQ(painel.txtPercentagem->text(), "120");
    EXPECT_EQ(painel.sldWindow->value(), janela);
}

TEST_F(PainelFiltro2d, BarPresetsRememberTheWindowAndOffRestoresIt)
{
    // The extension decides the list: .bar goes to the BAR list, .pst to window/level and .srp to
    // sharpening. The preset in "Default" is offered for this scanner as well.
    gravarPreset(dados + "filtros/scan1/Bar1.bar", 4000, 1000);
    gravarPreset(dados + "filtros/Default/Claro.pst", 3000, 900);
    gravarPreset(dados + "filtros/scan1/Nitido.srp", 0, 0, 7, 2.9);
    // These are the values that "Off" must bring back later.
    propriedade()->SetColorWindow(1500);
    propriedade()->SetColorLevel(300);
    CfrmFiltro2d painel;
    ASSERT_EQ(painel.lstBar->count(), 2);
    EXPECT_EQ(painel.lstBar->item(1)->text(), "Off");
    EXPECT_EQ(painel.lstWindowLevel->count(), 1);
    EXPECT_EQ(painel.lstWindowLevel->item(0)->text(), "Claro");

    // setCurrentRow does not emit itemClicked, so the click signal is sent separately.
    auto clicar = [&](QListWidget* lista, int i) {
        lista->setCurrentRow(i);
        emit lista->itemClicked(lista->item(i));
    };
    clicar(painel.lstBar, 1);   // "Off" before any BAR preset: nothing
    EXPECT_EQ(propriedade()->GetColorWindow(), 1500);
    clicar(painel.lstBar, 0);
    EXPECT_EQ(propriedade()->GetColorWindow(), 4000);
    // The window in use before the BAR preset is kept here until "Off" needs it.
    EXPECT_EQ(painel.janelaAntesBar, 1500);
    clicar(painel.lstBar, 1);
    EXPECT_EQ(propriedade()->GetColorWindow(), 1500);
    EXPECT_EQ(propriedade()->GetColorLevel(), 300);
    clicar(painel.lstWindowLevel, 0);
    EXPECT_EQ(propriedade()->GetColorWindow(), 3000);
    // A window/level preset clears the BAR memory, so the earlier 1500 is no longer held.
    EXPECT_EQ(painel.janelaAntesBar, 0);
    clicar(painel.lstSharpen, 0);
    EXPECT_EQ(controle->conjuntoCortes->getCorteAxial()->getNitidez(), 7);
    // The radius 2.9 from the file arrives as 2: the fraction is cut off, not rounded up to 3.
    EXPECT_EQ(controle->conjuntoCortes->getCorteAxial()->getRaioNitidez(), 2);
}

TEST_F(PainelFiltro2d, AddSaveAndDeleteWriteThePresetFiles)
{
    gravarPreset(dados + "Filtros/scan1/Base.f2d", 1000, 100);
    // An outside scanner text names one folder inside the presets folder.
    info->lista.clear();
    elemento(info, "0008,1090", "../..");
    // The separator and the leading dots become underscores, so the result is a single folder name
    // and no longer a path upwards.
    EXPECT_EQ(CfrmFiltro2d::aparelho(), "___..");
    info->lista.clear();
    elemento(info, "0008,1090", "Scan1");

    CfrmFiltro2d painel;
    // Set on the property and the view, not through the sliders, because a new preset records what
    // the views currently show.
    propriedade()->SetColorWindow(1800);
    propriedade()->SetColorLevel(350);
    propriedade()->SetAmbient(0.25);
    propriedade()->SetDiffuse(0.75);
    propriedade()->SetOpacity(1.0);
    controle->conjuntoCortes->getCorteAxial()->setNitidez(4, 1.5);
    // The thicknesses are the part that comes from the boxes. A decimal comma is accepted, so
    // "2,5" gives 2.5, and text that is no number gives 0.
    painel.txtThickMpr->setText("2,5");
    painel.txtThickPan->setText("x");
    painel.txtThickCortes->setText("1");
    // getFiltroCorte hands over an object the caller must free; the temporary unique_ptr deletes
    // it once the copy is made.
    CFiltroCorte esperado = *std::unique_ptr<CFiltroCorte>(controle->conjuntoCortes->getFiltroCorte());
    // The three records share the view's values and differ only in thickness.
    CFiltroCorte mpr = esperado, pan = esperado, cortes = esperado;
    mpr.thickness = 2.5;
    pan.thickness = 0;
    cortes.thickness = 1;
    const QByteArray bytes = bytesPreset(mpr, pan, cortes);

    // The answer is queued beforehand because adicionarEm asks for the name while it runs.
    perguntador.responder("Claro");
    // The action name ends in the name of the target list, and that selects the extension of the
    // new file.
    painel.adicionarEm("pAddActionlstWindowLevel");
    EXPECT_EQ(ler(dados + "Filtros/scan1/Claro.pst"), bytes);
    perguntador.responder("Forte");
    painel.adicionarEm("pAddActionlstSharpen");
    EXPECT_EQ(ler(dados + "Filtros/scan1/Forte.srp"), bytes);
    EXPECT_EQ(painel.lstWindowLevel->count(), 1);
    // "Add" in the tree needs a selected preset.
    painel.tvwFiltros->setCurrentItem(painel.tvwFiltros->topLevelItem(0));
    perguntador.responder("Nada");
    painel.adicionarEm("pAddActiontvwFiltros");
    EXPECT_FALSE(QFile::exists(dados + "Filtros/scan1/Nada.f2d"));
    painel.tvwFiltros->setCurrentItem(painel.tvwFiltros->topLevelItem(0)->child(0));
    perguntador.responder("Novo");
    painel.adicionarEm("pAddActiontvwFiltros");
    EXPECT_EQ(ler(dados + "Filtros/scan1/Novo.f2d"), bytes);

    // Save over the selected preset.
    QTreeWidgetItem* base = painel.tvwFiltros->findItems("Base.f2d", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    // The search is recursive because presets are children of group items.
    ASSERT_NE(base, nullptr);
    painel.tvwFiltros->setCurrentItem(base);
    // Replaces the stored window 1000 and level 100 with the current 1800 and 350, under the same
    // file name.
    painel.salvar();
    EXPECT_EQ(ler(dados + "Filtros/scan1/Base.f2d"), bytes);

    // Delete asks first.
    perguntador.responder(int(QMessageBox::No));
    painel.excluirDe(painel.tvwFiltros);
    EXPECT_TRUE(QFile::exists(dados + "Filtros/scan1/Base.f2d"));
    // Looked up again rather than reusing the earlier pointer, which would dangle if the tree had
    // been refilled.
    base = painel.tvwFiltros->findItems("Base.f2d", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    painel.tvwFiltros->setCurrentItem(base);
    // No answer is queued this time, and the deletion is expected to go through.
    painel.excluirDe(painel.tvwFiltros);
    EXPECT_FALSE(QFile::exists(dados + "Filtros/scan1/Base.f2d"));
    painel.lstSharpen->setCurrentRow(0);
    painel.excluirDe(painel.lstSharpen);
    EXPECT_FALSE(QFile::exists(dados + "Filtros/scan1/Forte.srp"));
}

TEST_F(PainelFiltro2d, AccordionAndPanelWithoutStudy)
{
    CfrmFiltro2d painel;
    // isVisible is false for children of a window that is not shown, so the frames could not be
    // checked without this.
    painel.show();
    emit painel.btnFiltros2->clicked();
    EXPECT_FALSE(painel.fmeAvancado2d->isVisible());
    EXPECT_TRUE(painel.fmePreset2d->isVisible());
    emit painel.btnAvancado2d->clicked();
    EXPECT_TRUE(painel.fmeAvancado2d->isVisible());
    // Leaves a picture of the panel in the build folder for viewing; the result of saving is not
    // checked.
    painel.getJanelaProp()->grab().save(QStringLiteral(TAVUKO_BINARY_DIR "/painel-filtro2d.png"));

    // The open study is global, so it must be unset before the second panel is built.
    ExameAberto::definir(nullptr);
    CfrmFiltro2d vazio;
    EXPECT_EQ(vazio.tvwFiltros->topLevelItemCount(), 0);
    EXPECT_EQ(vazio.lstBar->count(), 0);
    vazio.sldWindow->setValue(900);   // nothing connected, nothing happens
    EXPECT_EQ(vazio.txtWindow->text(), "");
    // Puts the fixture's study back. The checks above use EXPECT, which does not return, so this
    // line is reached even when one of them fails.
    ExameAberto::definir(controle.get());
}

TEST_F(PainelFiltro2d, NivelMultiVolumeNoPainelEPreparacaoEmSegundoPlano)
{
    CfrmFiltro2d painel;
    // Written after the panel is built, so the setting has to be read when a level is requested,
    // not in the constructor.
    CParametros::getInstancia()->gravarValor("segundoPlano", "N");
    painel.sldMultiVUX->setValue(6);
    emit painel.sldMultiVUX->sliderReleased();
    EXPECT_EQ(painel.txtMultiVUX->text(), "6");
    EXPECT_TRUE(controle->niveisMultiVolume.existe(6));
    EXPECT_EQ(controle->nivelMultiVolume, 6);
    // In the foreground only the requested level is made: 6 exists and its neighbour 5 does not.
    EXPECT_FALSE(controle->niveisMultiVolume.preparacaoAtiva());
    EXPECT_FALSE(controle->niveisMultiVolume.existe(5));

    // Background mode: the level asked for is made here, then 5 to 7 are prepared behind;
    // the level in use stays the one chosen.
    CParametros::getInstancia()->gravarValor("segundoPlano", "S");
    painel.sldMultiVUX->setValue(3);
    emit painel.sldMultiVUX->sliderReleased();
    // Levels 5 to 7 come from background work, so checking before it ends would depend on timing.
    controle->niveisMultiVolume.aguardarPreparacao();
    for (int n : {3, 5, 6, 7})
        EXPECT_TRUE(controle->niveisMultiVolume.existe(n)) << n;
    EXPECT_EQ(controle->nivelMultiVolume, 3);

    painel.sldMultiVUX->setValue(0);
    emit painel.sldMultiVUX->sliderReleased();
    EXPECT_EQ(controle->nivelMultiVolume, 0);
    // The parameters are one shared instance, so the setting is emptied again to keep it from
    // reaching other tests.
    CParametros::getInstancia()->gravarValor("segundoPlano", "");
}
