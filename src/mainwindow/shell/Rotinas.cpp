/*
 * Turns a routine name into a tool panel. executarRotina resolves the name to a file path, lets
 * gravarRotinasPadrao bring that file up to date from the table of built-in routines, reads it
 * back through carregarRotina and creates the controls from its steps. Built-in steps and a user's
 * edits therefore take the same way through the disk and the same checks. Those checks are a
 * precondition of the panel code, which takes slider fields by index without testing them again.
 * Nothing is kept in memory between runs, so an edited file counts from the next run on.
 */
#include "Rotinas.h"
#include "ArquivoMantido.h"

#include "ArquivoDanificado.h"
#include "CContexto.h"
#include "CControleExame.h"
#include "CGUIGrid.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "Perguntador.h"
#include "VUXQuilm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonParseError>
#include <QLabel>
#include <QPushButton>
#include <QSignalMapper>
#include <QSlider>

#include <vtkSmartVolumeMapper.h>

// These strings are keys as well as list entries: all but "Registro" match a `nome` of
// rotinasPadrao exactly, and textoRotina finds the caption by the same spelling. A name changed
// here alone loses both its built-in steps and its translation.
QStringList listarRotinasPadrao()
{
    return {QStringLiteral("Registro"),      QStringLiteral("Calcular Volume"), QStringLiteral("Gerar STL"),
            QStringLiteral("Criar MultiVUX"), QStringLiteral("Exportar"),        QStringLiteral("Gerar3d"),
            QStringLiteral("Fatira3d"),      QStringLiteral("Importa Dicom"),   QStringLiteral("Endoscopy"),
            QStringLiteral("FiltrosMix")};
}

// An exact, case-sensitive lookup in a small table. "Endoscopy" gives "Endoscopia" in Portuguese,
// while a name that is not in the table, such as a user's own routine, comes back unchanged.
QString textoRotina(const QString& nome)
{
    // The captions are read with fromLatin1, so they must stay plain ASCII: an accented letter
    // saved here as UTF-8 would show as two wrong characters.
    static const struct
    {
        const char* nome;
        const char* pt;   // shown in Portuguese
        const char* en;
    } nomes[] = {{"Registro", "Registro", "Registration"},
                 {"Calcular Volume", "Calcular Volume", "Compute Volume"},
                 {"Gerar STL", "Gerar STL", "Create STL"},
                 {"Criar MultiVUX", "Criar MultiVUX", "Create MultiVUX"},
                 {"Exportar", "Exportar", "Export"},
                 {"Gerar3d", "Gerar3d", "Create 3D"},
                 {"Fatira3d", "Fatira3d", "Slice 3D"},
                 {"Importa Dicom", "Importa Dicom", "Import DICOM"},
                 {"Endoscopy", "Endoscopia", "Endoscopy"},
                 {"FiltrosMix", "FiltrosMix", "Filter Mix"}};
    for (const auto& n : nomes)
        if (nome == QLatin1String(n.nome))
            return textoIdioma(QString::fromLatin1(n.pt), QString::fromLatin1(n.en));
    return nome;
}

// ---- files ----

QString caminhoRotina(const QString& nomeOuCaminho)
{
    // This shortcut makes the function repeatable. executarRotina resolves the name once, then
    // carregarRotina calls this again on the finished path and must get the same path back, not a
    // second folder and extension around it.
    if (nomeOuCaminho.contains(QLatin1String(".rot")))
        return nomeOuCaminho;
    return CParametros::getInstancia()->caminhoDados(QStringLiteral("rotinas/"), nomeOuCaminho,
                                                     QStringLiteral(".rot"));
}

namespace {

// Checks one step and returns the first problem found, or an empty text. `numero` counts from 1
// because it is shown to the user in front of the reason.
QString problemaPasso(const QJsonValue& valor, int numero)
{
    const QString passo = textoIdioma(QStringLiteral("passo %1: "), QStringLiteral("step %1: ")).arg(numero);
    if (!valor.isObject())
        return passo + textoIdioma(QStringLiteral("não é um objeto"), QStringLiteral("not an object"));
    const QJsonObject o = valor.toObject();
    // An absent key passes, since executarRotina reads it as an empty text. A key that is present
    // with null, a number or a list is refused.
    for (const char* chave : {"condicao", "controle", "acao", "botao", "label"}) {
        const QJsonValue v = o.value(QLatin1String(chave));
        if (!v.isUndefined() && !v.isString())
            return passo + textoIdioma(QStringLiteral("\"%1\" não é um texto"), QStringLiteral("\"%1\" is not a text"))
                               .arg(QLatin1String(chave));
    }
    const QString controle = o.value(QLatin1String("controle")).toString();
    if (controle.contains(QLatin1String("slider"))) {
        // "slider,minimum,maximum,value": three integers, the minimum not above the maximum.
        const QStringList partes = controle.split(QLatin1Char(','));
        // The word "slider" is part 0, so four parts are needed: "slider,0,1000,100" gives minimum
        // 0, maximum 1000 and value 100. Further parts are ignored.
        bool ok = partes.size() >= 4;
        int valores[3] = {0, 0, 0};
        // `ok` is both the result of toInt and the loop's stop: "slider,0,x,5" fails at the second
        // number and the third is not read. Blanks around a number are allowed.
        for (int i = 0; ok && i < 3; ++i)
            valores[i] = partes.at(i + 1).trimmed().toInt(&ok);
        // Equal minimum and maximum are accepted. The value is not compared with them, because
        // QSlider pulls a value outside its range to the nearer end.
        if (!ok || valores[0] > valores[1])
            return passo + textoIdioma(QStringLiteral("o controle \"%1\" precisa de mínimo, máximo e valor inteiros"),
                                       QStringLiteral("the control \"%1\" needs an integer minimum, maximum and value"))
                               .arg(controle);
    }
    return QString();
}

// Why a parsed routine is not a well-formed one; empty when it is.
QString problemaRotina(const QJsonDocument& doc)
{
    if (!doc.isObject())
        return textoIdioma(QStringLiteral("o conteúdo não é um objeto JSON"), QStringLiteral("the contents are not a JSON object"));
    const QJsonObject o = doc.object();
    const QJsonValue nome = o.value(QLatin1String("nome"));
    if (!nome.isUndefined() && !nome.isString())
        return textoIdioma(QStringLiteral("\"nome\" não é um texto"), QStringLiteral("\"nome\" is not a text"));
    // JSON has a single number type, so isDouble is also the test for whole numbers. An absent
    // version is accepted here and read as 0 by gravarRotinasPadrao.
    const QJsonValue versao = o.value(QLatin1String("versao"));
    if (!versao.isUndefined() && !versao.isDouble())
        return textoIdioma(QStringLiteral("\"versao\" não é um número"), QStringLiteral("\"versao\" is not a number"));
    // The list must be there but may be empty; the panel then opens without step rows.
    if (!o.value(QLatin1String("passos")).isArray())
        return textoIdioma(QStringLiteral("falta a lista \"passos\""), QStringLiteral("the list \"passos\" is missing"));
    const QJsonArray passos = o.value(QLatin1String("passos")).toArray();
    for (int i = 0; i < passos.size(); ++i) {
        const QString problema = problemaPasso(passos.at(i), i + 1);
        if (!problema.isEmpty())
            return problema;
    }
    return QString();
}

} // namespace

// The result is all or nothing: either a document that passed every check or a null one, never a
// partly usable routine. Callers test isNull, which cannot be true for a good routine because that
// is an object.
QJsonDocument carregarRotina(const QString& nomeOuCaminho, QString* erro)
{
    const QString caminho = caminhoRotina(nomeOuCaminho);
    QFile arquivo(caminho);
    QString problema;
    QJsonDocument doc;
    // isFile refuses a folder, a missing path and a link without a target before an open is tried.
    if (!QFileInfo(caminho).isFile() || !abrirLeituraRegular(arquivo, nullptr, QIODevice::Text)) {
        problema = textoIdioma(QStringLiteral("o arquivo não pôde ser lido"), QStringLiteral("the file could not be read"));
    } else {
        QJsonParseError erroJson;
        doc = QJsonDocument::fromJson(arquivo.readAll(), &erroJson);
        if (erroJson.error != QJsonParseError::NoError)
            problema = textoIdioma(QStringLiteral("JSON inválido na posição %1 (%2)"),
                                   QStringLiteral("invalid JSON at offset %1 (%2)"))
                           .arg(erroJson.offset)
                           .arg(erroJson.errorString());
        else
            problema = problemaRotina(doc);
    }
    // Also written on success, with an empty text, so a string left over from an earlier call
    // cannot be taken for a new error.
    if (erro)
        *erro = problema;
    return problema.isEmpty() ? doc : QJsonDocument();
}

bool gravarRotina(const QJsonArray& passos, const QString& caminho, int versao)
{
    // The folder has to exist before the file is written. The result is not looked at here: if the
    // folder is missing, the write below reports the failure.
    CParametros::getInstancia()->criarPasta(CParametros::getInstancia()->caminhoDados(QStringLiteral("rotinas")));
    QJsonObject o;
    o.insert(QStringLiteral("nome"), caminho);
    o.insert(QStringLiteral("passos"), passos);
    o.insert(QStringLiteral("versao"), versao);
    return CGravadorRegistro::gravarArquivo(caminho, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// All five keys are written even when empty. QJsonObject keeps its keys sorted, so the file lists
// "acao" first and "label" last, whatever the order of the inserts.
QJsonObject criarPasso(const QString& condicao, const QString& controle, const QString& acao, const QString& botao,
                       const QString& rotulo)
{
    QJsonObject o;
    o.insert(QStringLiteral("condicao"), condicao);
    o.insert(QStringLiteral("controle"), controle);
    o.insert(QStringLiteral("acao"), acao);
    o.insert(QStringLiteral("botao"), botao);
    o.insert(QStringLiteral("label"), rotulo);
    return o;
}

// The empty `controle` is what makes executarRotina create a push button. `botao` is the text on
// the button and `rotulo` the text of its row.
QJsonObject criarPassoBotao(const QString& condicao, const QString& acao, const QString& botao, const QString& rotulo)
{
    return criarPasso(condicao, QString(), acao, botao, rotulo);
}

// Adds no row. executarRotina only takes it as the wish for a modal panel, and "modal" in either
// `controle` or `acao` is enough for that.
QJsonObject criarPassoModal()
{
    const QString m = QStringLiteral("modal");
    return criarPasso(QString(), m, m, m, m);
}

namespace {

// One built-in routine. `passos` is a function, so the JSON steps are built only when the file is
// about to be written, not when the program starts.
struct RotinaPadrao
{
    const char* nome;
    // Raise this together with any change of the steps. A file that already has this number is
    // left alone, so its user would go on seeing the old steps.
    int versao;
    QJsonArray (*passos)();
};

// The argument order differs from criarPasso: the row text comes first and there is no condition.
// The literals are read as UTF-8.
QJsonObject passo(const char* rotulo, const char* controle, const char* acao, const char* botao)
{
    return criarPasso(QString(), QString::fromUtf8(controle), QString::fromUtf8(acao), QString::fromUtf8(botao),
                      QString::fromUtf8(rotulo));
}

QJsonObject botao(const char* rotulo, const char* acao, const char* texto)
{
    return criarPassoBotao(QString(), QString::fromUtf8(acao), QString::fromUtf8(texto), QString::fromUtf8(rotulo));
}

const RotinaPadrao rotinasPadrao[] = {
    {"Calcular Volume", 2,
     [] {
         return QJsonArray{botao("Selecionar filtro 3d", "tabFiltros3d", "Filtros"),
                           botao("Desenhar curva", "btnDesenhar", "Marcar"),
                           passo("Level", "slider,0,1000,100", "setLevel", "Level"),
                           botao("Calcular volume", "btnMostrarVias_Aereas", "Mostrar")};
     }},
    {"Gerar STL", 5,
     [] {
         return QJsonArray{passo("Threshold Ini.", "slider,-1000,3000,400", "setThreshold", "Inicial"),
                           passo("Threshold Final", "slider,-1000,3000,400", "setThreshold", "Final"),
                           passo("Compactar", "slider,0,6,4", "setCompactaSTL", "Final"),
                           passo("Suavizar", "slider,0,40,0", "setThreshold", "Suavizar"),
                           passo("Feat Angle", "slider,0,180,60", "setThreshold", "Feat Angle"),
                           botao("Atualizar STL", "btnAtualizarSTL", "Atualizar"),
                           botao("Gerar STL", "btnGerarSTL", "Gerar"),
                           botao("Fotos", "mnuOcultarFotos", "Ocultar"),
                           passo("Salvar Invertido em X", "checkbox", "chkInverterX", "Inverter X"),
                           passo("Salvar Invertido em Y", "checkbox", "chkInverterY", "Inverter Y"),
                           passo("Salvar Invertido em Z", "checkbox", "chkInverterZ", "Inverter Z")};
     }},
    {"Criar MultiVUX", 1,
     [] {
         return QJsonArray{passo("Primeiro Nivel", "slider,0,8,0", "nivel1", "nivel1"),
                           passo("Segundo Nivel", "slider,0,8,0", "nivel2", "nivel2"),
                           botao("Gerar MultiVUX", "btnGerarMultiVUX", "Gerar")};
     }},
    {"Exportar", 1,
     [] {
         return QJsonArray{botao("Gerar STL", "btnGerarSTL", "Gerar"), botao("Gerar PLY", "btnGerarPLY", "Gerar"),
                           botao("Gerar OBJ", "btnGerarOBJ", "Gerar")};
     }},
    {"Gerar3d", 1,
     [] {
         // "check" here and "checkbox" elsewhere give the same control, since executarRotina looks
         // for the contained word "check". In a combo text the first word is dropped:
         // "combo,Manter,STL,PLY,OBJ" gives four entries, with "Manter" selected at first.
         return QJsonArray{passo("Girar X", "check", "chkGirarX", "chkGirarX"),
                           passo("Girar Y", "check", "chkGirarY", "chkGirarY"),
                           passo("Girar Z", "check", "chkGirarZ", "chkGirarZ"),
                           passo("Tipo", "combo,Manter,STL,PLY,OBJ", "cmbTipo", "cmbTipo"),
                           passo("Articulador", "combo,Nenhum,BioArt,Type A", "cmbArticulador", "cmbArticulador"),
                           botao("Gerar 3d", "btnGerar3d", "Gerar")};
     }},
    {"Fatira3d", 1, [] { return QJsonArray{botao("Slice 3d", "btnSlice3d", "Run")}; }},
    {"Importa Dicom", 1,
     [] {
         // Shared by the three rows: seven parts, of which "combo" is dropped, leaving "Selec" and
         // the numbers 0 to 5. The modal step at the end of the list makes this panel block the
         // rest of the program while it is open.
         const char* combo = "combo,Selec,0,1,2,3,4,5";
         return QJsonArray{passo("Compactacao Volume 1", combo, "cmbVolume1", "cmbVolume1"),
                           passo("Compactacao Volume 2", combo, "cmbVolume2", "cmbVolume2"),
                           passo("Compactacao Volume 3", combo, "cmbVolume3", "cmbVolume3"),
                           botao("Gerar Volumes", "btnGerarVolumes", "Gerar"), criarPassoModal()};
     }},
    {"Endoscopy", 1,
     [] {
         return QJsonArray{botao("Selecionar filtro 3d", "tabFiltros3d", "Filtros"),
                           botao("Desenhar curva", "btnDesenhar", "Marcar"),
                           botao("Ver 3d endoscopia", "btnEndoscopy", "Endoscopia"),
                           botao("", "btnFecharEndo", "Fechar")};
     }},
    {"FiltrosMix", 2,
     [] {
         return QJsonArray{passo("Threshold Ini.", "slider,-1000,7000,400", "setThresholdImg", "Inicial"),
                           passo("Threshold Final", "slider,-1000,7000,400", "setThresholdImg", "Final"),
                           passo("Tipo", "combo,Faixa,Acima,Abaixo", "cmbTipoCombo", "cmbTipoCombo"),
                           passo("Usar img orig", "checkbox", "chkPegarOriginal", "chkPegarOriginal")};
     }},
};

} // namespace

void gravarRotinasPadrao(const QString& caminho)
{
    for (const RotinaPadrao& r : rotinasPadrao) {
        // Matches on the file name's end within the path, so a user's own routine normally meets
        // no row and is left untouched. A new built-in name must not end with an existing one, or
        // both rows would write to the same file.
        if (!caminho.contains(QString::fromUtf8(r.nome) + QStringLiteral(".rot")))
            continue;
        // Version 0 stands for an absent file, a damaged one and one without a version. The
        // built-in versions start at 1, so all three cases lead to a write.
        int versao = 0;
        bool danificado = false;
        QString problema;
        // exists follows a link and answers false when its target is gone. The second test catches
        // that case, so the dangling link is treated as damaged and set aside like a damaged file.
        if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink()) {
            const QJsonDocument doc = carregarRotina(caminho, &problema);
            danificado = doc.isNull();
            versao = doc.object().value(QLatin1String("versao")).toInt(0);
        }
        // With built-in version 2, a file of version 1 is replaced and one of version 2 or 3
        // stays. Only a damaged file is set aside first; an older readable one is simply replaced.
        if (versao >= r.versao)
            continue;
        // A damaged file counts as version 0; it is kept aside, as the study's files are,
        // before the built-in routine takes its place, and the user is told where.
        if (danificado) {
            const QString copia = guardarDanificado(caminho);
            // Without a copy there is no overwrite: the damaged file stays in place, and
            // executarRotina then refuses it with a message when it loads it.
            if (copia.isEmpty()) {
                gravarLog(QStringLiteral("Rotina danificada nao pode ser guardada: %1").arg(caminho));
                continue;
            }
            gravarLog(QStringLiteral("Rotina danificada guardada como %1").arg(copia));
            Perguntador::atual()->aviso(
                nullptr, QGuiApplication::applicationDisplayName(),
                textoIdioma(QStringLiteral("A rotina %1 não pôde ser lida inteira (%2). Ela foi guardada como %3 e a "
                                           "rotina original foi gravada no lugar."),
                            QStringLiteral("The routine %1 could not be read whole (%2). It is kept as %3 and the "
                                           "built-in routine was written in its place."))
                    .arg(caminho, problema, copia));
        }
        // A failed write is only logged here. The load that follows in executarRotina works with
        // whatever file is there, or tells the user that none can be read.
        if (!gravarRotina(r.passos(), caminho, r.versao))
            gravarLog(QStringLiteral("Rotina: %1 não pôde ser gravada").arg(caminho));
    }
}

bool condicaoRotina(const QString& condicao)
{
    // With no study open, the condition counts as true and the step is shown.
    if (condicao == QLatin1String("nao tem segundo volume")) {
        CControleExame* exame = gContexto.controleExame;
        return !exame || !exame->mapperVolume2;
    }
    return true;
}

// Goes by class, not by title or focus, so it finds the main window while a dialog is active. On
// null, executarRotina leaves the panel at its default place.
VUXQuilm* acharJanelaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* janela = qobject_cast<VUXQuilm*>(w))
            return janela;
    return nullptr;
}

bool executarRotina(const QString& nome)
{
    // 1. The built-in contents when due, then the file.
    const QString caminho = caminhoRotina(nome);
    // Must come before the load, so that the first run of a built-in routine finds a file. A path
    // that is no built-in routine passes through without effect.
    gravarRotinasPadrao(caminho);
    QString erro;
    const QJsonDocument doc = carregarRotina(caminho, &erro);
    if (doc.isNull()) {
        gravarLog(QStringLiteral("Rotina %1 recusada: %2").arg(caminho, erro));
        CParametros::getInstancia()->mostrarMensagem(
            textoIdioma(QStringLiteral("A rotina \"%1\" não pode ser usada:\n%2\n\n%3"),
                        QStringLiteral("The routine \"%1\" cannot be used:\n%2\n\n%3"))
                .arg(nome, caminho, erro));
        return false;
    }
    const QJsonObject rotina = doc.object();

    // 2. The panel, at the main window's right edge.
    auto* grade = new CGUIGrid(textoRotina(rotina.value(QLatin1String("nome")).toString()));
    QDialog* dialogo = grade->getDialogo();
    dialogo->setObjectName(QStringLiteral("rotina"));
    dialogo->setProperty("rotina", nome);
    // The 310 is the panel's width of 300 and a gap of 10. For a window at x = 100 that is 1500
    // wide, the panel starts at 1290 and ends at 1590, ten pixels inside the edge at 1600.
    if (VUXQuilm* janela = acharJanelaPrincipal())
        dialogo->setGeometry(janela->x() + janela->width() - 310, janela->y() + 130, 300, 300);
    // The grid object has no parent, so its life is tied to the dialog's here. It has to outlive
    // the rows, whose signals call its slots.
    QObject::connect(dialogo, &QObject::destroyed, grade, &QObject::deleteLater);

    // 3. One row per step whose condition holds.
    bool modal = false;
    CParametros* p = CParametros::getInstancia();
    for (const QJsonValue& v : rotina.value(QLatin1String("passos")).toArray()) {
        const QJsonObject passo = v.toObject();
        // Tested once, while the panel is built. A second volume loaded or closed later does not
        // add or remove the row of an open panel.
        if (!condicaoRotina(passo.value(QLatin1String("condicao")).toString()))
            continue;
        const QString controle = passo.value(QLatin1String("controle")).toString();
        const QString acao = passo.value(QLatin1String("acao")).toString();
        const QString rotulo = p->traduzirFrase(passo.value(QLatin1String("label")).toString());
        if (controle.contains(QLatin1String("slider"))) {
            // Checked when the file was read: three integers follow.
            const QStringList partes = controle.split(QLatin1Char(','));
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setObjectName(acao);
            // The range goes in before the value: a new slider covers 0 to 99, so a value of 400
            // set first would be cut to 99.
            slider->setMinimum(partes.at(1).trimmed().toInt());
            slider->setMaximum(partes.at(2).trimmed().toInt());
            slider->setValue(partes.at(3).trimmed().toInt());
            auto* valor = new QLabel(QLatin1Char(' ') + partes.at(3).trimmed());
            // onMapped receives only this label from the mapper; the buddy is the label's link
            // back to its slider.
            valor->setBuddy(slider);
            // The action runs once, when the handle is let go, while the valueChanged connection
            // below keeps the number up to date during the drag.
            QObject::connect(slider, SIGNAL(sliderReleased()), grade, SLOT(processarAcoes()));
            grade->adicionarLinha3(new QLabel(rotulo), slider, valor);
            auto* mapa = new QSignalMapper(grade);
            mapa->setMapping(slider, valor);
            QObject::connect(slider, SIGNAL(valueChanged(int)), mapa, SLOT(map()));
            QObject::connect(mapa, &QSignalMapper::mappedWidget, grade, &CGUIGrid::onMapped);
        }
        if (controle.contains(QLatin1String("combo"))) {
            auto* combo = new QComboBox();
            combo->setObjectName(acao);
            // mid(1) drops the leading word "combo" and keeps the entries.
            combo->addItems(controle.split(QLatin1Char(',')).mid(1));
            grade->adicionarLinha(rotulo, combo, 1);
        }
        // Slider and combo steps reach this chain too, but their text is not empty, so they get no
        // second row. A control of unknown kind adds no row and raises no error.
        if (controle.contains(QLatin1String("check"))) {
            auto* caixa = new QCheckBox();
            caixa->setObjectName(acao);
            grade->adicionarLinha(rotulo, caixa, 1);
        } else if (controle == QLatin1String("modal") || acao == QLatin1String("modal")) {
            modal = true;
        } else if (controle.isEmpty()) {
            auto* b = new QPushButton(p->traduzirFrase(passo.value(QLatin1String("botao")).toString()));
            b->setObjectName(acao);
            // Bound to pressed, so the action starts when the mouse button goes down, not when it
            // is released.
            QObject::connect(b, SIGNAL(pressed()), grade, SLOT(processarAcoes()));
            grade->adicionarLinha(rotulo, b, 1);
        }
    }

    // 4. The panel keeps its place; a routine with more rows than 300 x 300 holds grows to
    // show every row whole.
    grade->adicionarBotaoFechar();
    // Asked only after the last row and the close button are in, so the hint covers them. A hint
    // of 260 x 420 gives a panel of 300 x 420: it can grow but not shrink.
    const QSize dica = dialogo->sizeHint();
    dialogo->resize(qMax(dialogo->width(), dica.width()), qMax(dialogo->height(), dica.height()));
    if (modal) {
        // Here the dialog is deleted by hand once the modal call returns; the other branch leaves
        // that to WA_DeleteOnClose. Setting the attribute in both would destroy the dialog twice.
        grade->mostrarModal();
        delete dialogo;
    } else {
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        grade->mostrar();
    }
    return true;
}

bool executarRotinaTexto(const QString& nome)
{
    // The copy keeps the text alive for the whole run, even if the caller's string, perhaps part
    // of a list entry, changes or goes away while a modal panel is open.
    const QString copia = nome;
    return executarRotina(copia);
}
