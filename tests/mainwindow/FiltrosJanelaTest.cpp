// The 3-D presets of the side panel through the real main window: the tree's groups and
// lists, applying a preset by name (alone and with the editor open), the "2D" tab's panel
// and "Cadastro 3D" on an open study, and the scanner default written from a scanner name
// that is no file name.
#include "EstudoNaJanela.h"

#include "CBuildPST.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CProjeto.h"
#include "CapturaJanela.h"
#include "GaleriaFiltros.h"
#include "JanelasAjuste.h"
#include "Ui_VUXQuilm.h"
#include "views/CVolume3d.h"
#include "CfrmFiltro2d.h"
#include "NomeArquivoSeguro.h"
#include "frmAparelho.h"
#include "views/CfrmHistograma.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>

namespace {

// A preset in the text form: one colour and one opacity point at x.
void escreverPreset(const QString& caminho, double x)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray t;
    t += "1\n" + QByteArray::number(x) + " 0.9 0.8 0.7 0.5 0\n";
    t += "1\n" + QByteArray::number(x) + " 0.4 0.5 0\n";
    t += "1\n10 0.25 0.5 0\n";
    t += "1\n1\n0.2\n0.46\n0.25\n38\n0.25\n0\n1\n1\n";
    f.write(t);
}

class FiltrosJanela : public EstudoNaJanela
{
protected:
    QString pastaFiltros() const { return p->pastaDados + "filtros/"; }
    void SetUp() override
    {
        EstudoNaJanela::SetUp();
        limpar();
    }
    void TearDown() override
    {
        limpar();
        janela->build->recarregarFiltros3d();
        EstudoNaJanela::TearDown();
    }
    // The presets of these tests only.
    void limpar()
    {
        QDir(pastaFiltros() + "Osso").removeRecursively();
        QDir(pastaFiltros() + "Osso2").removeRecursively();
        QDir(pastaFiltros() + "Pele").removeRecursively();
        QDir(pastaFiltros() + "default").removeRecursively();
        for (const QString& n : QDir(pastaFiltros()).entryList({"*.flt", "*.f3d", "*.bmp"}, QDir::Files))
            QFile::remove(pastaFiltros() + n);
    }
    // "Galeria do Paciente" through the menu; its dialog, or null.
    QDialog* abrirGaleria()
    {
        janela->menuController("pGaleriaPaciente", QString());
        for (QDialog* d : janela->findChildren<QDialog*>())
            if (d->isVisible() && d->windowTitle() == "Filter gallery")
                return d;
        return nullptr;
    }
    QList<QListWidget*> listasDaArvore() const
    {
        QList<QListWidget*> listas;
        QTreeWidget* arvore = janela->ui->twFiltros;
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            listas << qobject_cast<QListWidget*>(arvore->itemWidget(arvore->topLevelItem(i)->child(0), 0));
        return listas;
    }
};

TEST_F(FiltrosJanela, ArvoreAgrupaPorPastaEJuntaPastaQueComecaComONomeDoGrupo)
{
    escreverPreset(pastaFiltros() + "A.flt", 300);
    escreverPreset(pastaFiltros() + "B.flt", 400);
    for (int i = 0; i < 7; ++i)
        escreverPreset(pastaFiltros() + QString("Osso/o%1.flt").arg(i), 500);
    // "Osso2" follows "Osso" and begins with its name: the same group.
    escreverPreset(pastaFiltros() + "Osso2/x.flt", 600);
    escreverPreset(pastaFiltros() + "Pele/sub/c.f3d", 700);
    janela->ui->twFiltros->clear();
    janela->carregarFiltros();

    QTreeWidget* arvore = janela->ui->twFiltros;
    ASSERT_EQ(arvore->topLevelItemCount(), 3);
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), "---");
    EXPECT_EQ(arvore->topLevelItem(1)->text(0), "Osso");
    EXPECT_EQ(arvore->topLevelItem(2)->text(0), "Pele/sub");
    EXPECT_TRUE(arvore->topLevelItem(0)->isExpanded());
    const QList<QListWidget*> listas = listasDaArvore();
    ASSERT_EQ(listas.size(), 3);
    for (QListWidget* l : listas) {
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), "lstFiltros");
    }
    // The two presets of the top level and the one built into the program.
    EXPECT_EQ(listas[0]->count(), 3);
    EXPECT_EQ(listas[0]->item(0)->toolTip(), "FLT020");
    EXPECT_EQ(listas[1]->count(), 8);
    EXPECT_EQ(listas[1]->item(7)->data(Qt::StatusTipRole).toString(), "Osso2/x.flt");
    // Rows of five icons, 60 pixels a row.
    EXPECT_EQ(listas[0]->maximumHeight(), 60);
    EXPECT_EQ(listas[1]->minimumHeight(), 120);
    // A nested entry shows without its first folder and its extension.
    EXPECT_EQ(listas[2]->item(0)->toolTip(), "sub/c");
    EXPECT_EQ(VUXQuilm::nomeExibidoFiltro("a/b/c.f3d"), "b/c");

    // A click makes a list the current one; "Definir como padrão" without a selection asks
    // for one.
    janela->cliqueFiltro(listas[0]->item(0));
    EXPECT_EQ(janela->listaFiltros, listas[0]);
    CControleExame* e = abrirSerie("T");
    ASSERT_NE(e, nullptr);
    listas[0]->clearSelection();
    perguntador->perguntas.clear();
    janela->defineFiltroPadrao();
    EXPECT_TRUE(disse("Select filter")) << textos().join(" | ").toStdString();
    janela->listaFiltros = nullptr;
}

TEST_F(FiltrosJanela, PresetPeloNomeEmQualquerCaixaEComOEditorAbertoSoSelecionaNele)
{
    escreverPreset(pastaFiltros() + "Pele.flt", 300);
    escreverPreset(pastaFiltros() + "Osso Denso.flt", 900);
    janela->build->recarregarFiltros3d();
    janela->show();
    CControleExame* e = abrirSerie("P");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->volume3d, nullptr);
    janela->ui->sldShift->setValue(200);

    CFiltro3d* osso = janela->build->getFiltros3d()->buscar("Osso Denso.flt");
    CFiltro3d* peleFiltro = janela->build->getFiltros3d()->buscar("Pele.flt");
    ASSERT_NE(osso, nullptr);
    ASSERT_NE(peleFiltro, nullptr);
    janela->selecionaFiltro("osso");
    EXPECT_EQ(*e->volume3d->nomeFiltro, "osso");
    ASSERT_NE(e->volume3d->filtroOriginal, nullptr);
    ASSERT_FALSE(e->volume3d->filtroOriginal->color->isEmpty());
    EXPECT_DOUBLE_EQ(e->volume3d->filtroOriginal->color->first()->x, osso->color->first()->x);
    EXPECT_NE(osso->color->first()->x, peleFiltro->color->first()->x);
    EXPECT_EQ(janela->ui->sldShift->value(), 0);
    EXPECT_EQ(janela->ui->sldShift->minimum(), -1500);
    EXPECT_EQ(janela->ui->sldShift->maximum(), 3000);
    // The layer is a copy: the catalogue's preset keeps its points.
    ASSERT_EQ(e->volume3d->camadas.size(), 1);
    EXPECT_NE(e->volume3d->camadas.first(), osso);

    // A name that matches nothing changes nothing.
    janela->selecionaFiltro("nenhum");
    EXPECT_EQ(*e->volume3d->nomeFiltro, "osso");

    // "Cadastro 3D" opens the editor on the study; a preset chosen then is selected there.
    registrarJanelasAjuste();
    janela->menuController("actionCadastro3D", QString());
    auto* editor = janela->findChild<CfrmHistograma*>("frmHistograma");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const int pele = janela->build->getFiltros3d()->filtros.indexOf(peleFiltro);
    janela->selecionaFiltro("pele");
    EXPECT_EQ(editor->cmbFiltro->currentIndex(), pele);
    editor->close();

    // "Galeria do Paciente" renders the presets of "filtros" itself, one picture each, and
    // writes their missing thumbnails.
    QDialog* dialogo = abrirGaleria();
    ASSERT_NE(dialogo, nullptr);
    auto* lista = dialogo->findChild<QListWidget*>("galeria");
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 3);
    QStringList dicas;
    for (int i = 0; i < lista->count(); ++i) {
        dicas << QFileInfo(lista->item(i)->toolTip()).fileName();
        EXPECT_FALSE(lista->item(i)->icon().isNull());
    }
    EXPECT_EQ(dicas, QStringList({"Osso Denso.flt", "Pele.flt", "FLT020.flt"}));
    EXPECT_TRUE(QFileInfo::exists(pastaFiltros() + "Pele.bmp"));
    auto* grupos = dialogo->findChild<QComboBox*>("cmbGrupos");
    ASSERT_NE(grupos, nullptr);
    EXPECT_EQ(grupos->itemText(0), "No group");
    dialogo->close();
}

TEST_F(FiltrosJanela, InstalacaoNovaListaOPresetEmbutidoEmTodaParte)
{
    // A fresh data folder: no preset file at all (and none of another spelling).
    QDir(pastaFiltros()).removeRecursively();
    janela->build->recarregarFiltros3d();
    janela->show();
    CControleExame* e = abrirSerie("N");
    ASSERT_TRUE(e && e->volume3d);
    janela->ui->twFiltros->clear();
    janela->carregarFiltros();

    // The side panel's list: the built-in preset, which a double click applies.
    const QList<QListWidget*> listas = listasDaArvore();
    ASSERT_EQ(listas.size(), 1);
    ASSERT_EQ(listas[0]->count(), 1);
    QListWidgetItem* item = listas[0]->item(0);
    EXPECT_EQ(item->toolTip(), "FLT020");
    EXPECT_FALSE(item->icon().isNull());
    *e->volume3d->nomeFiltro = "outro";
    emit listas[0]->itemDoubleClicked(item);
    EXPECT_EQ(*e->volume3d->nomeFiltro, "FLT020.flt");
    ASSERT_NE(e->volume3d->filtroOriginal, nullptr);
    EXPECT_FALSE(e->volume3d->filtroOriginal->scalarOpacity->isEmpty());

    // The transfer-function editor lists it with its curve.
    registrarJanelasAjuste();
    janela->menuController("actionCadastro3D", QString());
    auto* editor = janela->findChild<CfrmHistograma*>("frmHistograma");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->cmbFiltro->count(), 1);
    EXPECT_EQ(editor->cmbFiltro->itemText(0), "FLT020");
    ASSERT_TRUE(editor->grafico.camadas && !editor->grafico.camadas->isEmpty());
    EXPECT_FALSE(editor->grafico.camadas->first()->scalarOpacity->isEmpty());
    const QString arquivo = qEnvironmentVariable("TAVUKO_SHOT_EDITOR");
    if (!arquivo.isEmpty())
        editor->grab().save(arquivo);
    editor->close();

    // The gallery draws it.
    QDialog* dialogo = abrirGaleria();
    ASSERT_NE(dialogo, nullptr);
    auto* galeria = dialogo->findChild<QListWidget*>("galeria");
    ASSERT_NE(galeria, nullptr);
    ASSERT_EQ(galeria->count(), 1);
    EXPECT_FALSE(galeria->item(0)->icon().isNull());
    dialogo->close();

    // The scanner window writes its file into the one presets folder; the list still
    // shows the preset afterwards.
    EXPECT_EQ(frmAparelho::arquivoAparelho("X1"), p->pastaDados + "filtros/X1.ini");
    QDir().mkpath(p->pastaDados + "filtros");
    QFile ini(frmAparelho::arquivoAparelho("X1"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    escreverPreset(pastaFiltros() + "Pele.flt", 300);
    janela->build->recarregarFiltros3d();
    janela->ui->twFiltros->clear();
    janela->carregarFiltros();
    ASSERT_EQ(listasDaArvore().size(), 1);
    EXPECT_EQ(listasDaArvore()[0]->count(), 2);
    EXPECT_FALSE(QFileInfo::exists(p->pastaDados + "Filtros"));
    QFile::remove(frmAparelho::arquivoAparelho("X1"));
}

TEST_F(FiltrosJanela, EditorAbertoSobreviveAOutroEstudoEDesenhaAsCamadasDele)
{
    escreverPreset(pastaFiltros() + "Pele.flt", 300);
    janela->build->recarregarFiltros3d();
    janela->show();
    CControleExame* primeiro = abrirSerie("A");
    ASSERT_TRUE(primeiro && primeiro->volume3d);
    registrarJanelasAjuste();
    janela->menuController("actionCadastro3D", QString());
    auto* editor = janela->findChild<CfrmHistograma*>("frmHistograma");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->grab();

    // The editor stays open while another study is opened: the first closes, its layers go.
    CControleExame* segundo = abrirSerie("B", 14);
    ASSERT_TRUE(segundo && segundo->volume3d && segundo != primeiro);
    ASSERT_TRUE(editor->isVisible());
    // Drawn and clicked over the new study's layers, not the closed one's.
    editor->grab();
    auto* grafico = editor->findChild<QWidget*>("widGrafico");
    ASSERT_NE(grafico, nullptr);
    QTest::mouseClick(grafico, Qt::LeftButton, Qt::NoModifier, grafico->rect().center());
    editor->grab();
    EXPECT_EQ(editor->grafico.camadas, &segundo->volume3d->camadas);
    ASSERT_FALSE(segundo->volume3d->camadas.isEmpty());

    // Closed and opened again from the menu, it lists what the data folder holds now.
    editor->close();
    escreverPreset(pastaFiltros() + "Osso.flt", 900);
    janela->build->recarregarFiltros3d();
    abrirSerie("C", 10);
    janela->menuController("actionCadastro3D", QString());
    editor = janela->findChild<CfrmHistograma*>("frmHistograma");
    ASSERT_NE(editor, nullptr);
    QStringList nomes;
    for (int i = 0; i < editor->cmbFiltro->count(); ++i)
        nomes << editor->cmbFiltro->itemText(i);
    EXPECT_TRUE(nomes.contains("Osso")) << nomes.join(", ").toStdString();
    editor->close();
}

TEST_F(FiltrosJanela, PresetXmlAntigoFicaNoDiscoEOUsuarioESabe)
{
    QDir().mkpath(pastaFiltros() + "Osso");
    const QByteArray velho = "<?xml version=\"1.0\"?>\n<!DOCTYPE filtro>\n<filtro/>\n";
    {
        QFile f(pastaFiltros() + "Osso/velho.f3d");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(velho);
    }
    escreverPreset(pastaFiltros() + "Osso/bom.flt", 400);
    perguntador->perguntas.clear();
    janela->build->recarregarFiltros3d();
    janela->ui->twFiltros->clear();
    janela->carregarFiltros();
    QFile f(pastaFiltros() + "Osso/velho.f3d");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), velho);
    EXPECT_TRUE(disse("These 3-D preset files were not read")) << textos().join(" | ").toStdString();
    EXPECT_TRUE(textos().join(" ").contains("Osso/velho.f3d"));
    EXPECT_EQ(janela->build->getFiltros3d()->buscar("bom.flt") != nullptr, true);
}

TEST(GaleriaFiltros, CapturaDeBaixoParaCimaViraFiguraDeCimaParaBaixo)
{
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->SetDimensions(2, 2, 1);
    imagem->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* dados = static_cast<unsigned char*>(imagem->GetScalarPointer());
    // Row 0 (the bottom) red and green, row 1 blue and white.
    const unsigned char valores[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::copy(std::begin(valores), std::end(valores), dados);
    const QImage figura = converterImagemVtk(imagem);
    ASSERT_EQ(figura.size(), QSize(2, 2));
    EXPECT_EQ(figura.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(figura.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(figura.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(figura.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_TRUE(converterImagemVtk(nullptr).isNull());
}

TEST_F(FiltrosJanela, AbaDoisDMostraOPainelEPadraoDoAparelhoFicaNaPastaDosFiltros)
{
    janela->show();
    CControleExame* e = abrirSerie("D2");
    ASSERT_NE(e, nullptr);
    janela->ui->tabWidget->setCurrentWidget(janela->ui->tabFiltro2d);
    ASSERT_NE(janela->frmFiltro2d, nullptr);
    EXPECT_EQ(e->frmFiltro2d, janela->frmFiltro2d);
    QWidget* painel = janela->frmFiltro2d->getJanelaProp();
    EXPECT_GE(janela->ui->verticalLayout_13->indexOf(painel), 0);
    EXPECT_TRUE(painel->isVisible());

    // The scanner name is outside text: the default is one file in "filtros/default".
    escreverPreset(pastaFiltros() + "Pele.flt", 300);
    janela->build->recarregarFiltros3d();
    janela->ui->twFiltros->clear();
    janela->carregarFiltros();
    QListWidget* lista = listasDaArvore().value(0);
    ASSERT_NE(lista, nullptr);
    QListWidgetItem* pele = lista->item(lista->count() - 1);
    ASSERT_EQ(pele->toolTip(), "Pele");
    pele->setSelected(true);
    janela->cliqueFiltro(pele);
    ASSERT_NE(e->projeto, nullptr);
    e->projeto->aparelho = "../../Fora";
    QFile sobrescrita(pastaFiltros() + "Padrao-" + nomeArquivoSeguro("../../Fora") + ".flt");
    ASSERT_TRUE(sobrescrita.open(QIODevice::WriteOnly));
    sobrescrita.close();
    janela->defineFiltroPadrao();
    EXPECT_FALSE(sobrescrita.exists());
    const QStringList padroes = QDir(pastaFiltros() + "default").entryList(QDir::Files);
    ASSERT_EQ(padroes.size(), 1) << padroes.join(",").toStdString();
    EXPECT_TRUE(padroes.first().endsWith("Fora.flt"));
    EXPECT_FALSE(QFileInfo::exists(p->pastaDados + "../Fora.flt"));
    janela->listaFiltros = nullptr;
}

} // namespace
