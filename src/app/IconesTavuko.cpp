/*
 * Turns the picture paths that windows ask for into icons. A path is reduced to its bare
 * lower-case file name, looked up in a fixed table and mapped to an SVG under :/icones/; the icon
 * function registers that resource set on its first call and lets an existing embedded picture win
 * over the table. A name found nowhere ends as an empty text or a null icon, not as an error.
 * Window icons take a separate route: they are read from a given picture file and reduced to a set
 * of sizes, without the table.
 */
#include "IconesTavuko.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPixmap>

// Stays outside the anonymous namespace because Q_INIT_RESOURCE declares a function of the global
// namespace; inside it the link would fail.
static void iniciarRecursosIcones() { Q_INIT_RESOURCE(icones); }

namespace {
// File name of the windows' resource path (lower case) -> icon of resources/icones.
const QHash<QString, QString>& tabela()
{
    // Built once, on the first call. Keys must be lower case and without extension, since the
    // lookup lowers the name it is given; a key with a capital would never match. Several keys may
    // share one icon.
    static const QHash<QString, QString> t = {
        {"home", "inicio"},          {"abrir", "abrir"},           {"salvar", "salvar"},
        {"export", "exportar"},      {"laudo", "laudo"},           {"printer32", "imprimir"},
        {"large-tiles", "mosaico"},  {"pan", "pan"},               {"oclusao", "oclusao"},
        {"cortar", "cortar"},        {"linhasvert", "linhasvert"}, {"navegar", "navegar"},
        {"save-32x32", "capturar"},  {"juntar", "juntar"},         {"filmar", "filmar"},
        {"imagens-64", "imagens"},   {"exibir", "exibir"},         {"seta_dir", "seta-direita"},
        {"seta_esq", "seta-esquerda"}, {"cursor", "cursor"},       {"pontos", "pontos"},
        {"medida", "medida"},        {"seta", "seta"},             {"linhas", "linha"},
        {"desenhar", "curva"},       {"camera", "camera"},         {"ator", "ator"},
        {"brilho", "brilho"},        {"mpr", "mpr"},               {"angular", "angular"},
        {"ajustes", "ajustes"},      {"realistic", "realistic"},   {"espelhar", "espelhar"},
        {"nao", "nao"},              {"sim", "sim"},               {"run", "executar"},
        {"pdf", "pdf"},              {"jpeg", "jpeg"},             {"bmp", "bmp"},
        {"gerarimagens", "gerar"},   {"gerarimagenspassopasso", "gerar-passo"},
        {"editarrelatorio", "editar"}, {"visualizaimpressao", "visualizar"},
        {"vorlen", "vorlen"},        {"ligado", "ligado"},         {"desligado", "desligado"},
        {"poligono", "poligono"},
        // The occlusogram panel: current and planned arches, off and on.
        {"superioron", "arco-sup-atual-on"},        {"superiorkelvraoff", "arco-sup-plan-off"},
        {"superiorkelvraon", "arco-sup-plan-on"},   {"inferioron", "arco-inf-atual-on"},
        {"inferioroff", "arco-inf-atual-off"},      {"inferiorkelvraoff", "arco-inf-plan-off"},
        {"inferiorkelvraon", "arco-inf-plan-on"},
        // The manual-move windows of the positioning panel.
        {"giroesq", "girar-esquerda"}, {"girodir", "girar-direita"}, {"setasobe", "seta-cima"},
        {"setadesce", "seta-baixo"}, {"setaesq", "seta-esquerda"}, {"setadir", "seta-direita"},
        // The path-tracer window's tool bar.
        {"foto", "capturar"},        {"3d frente", "vista-frente"}, {"3d atras", "vista-atras"},
        {"3d cima", "vista-cima"},   {"3d baixo", "vista-baixo"},   {"3d esquerda", "vista-esquerda"},
        {"3d direita", "vista-direita"},
        // The path-tracer window's menus, panels, log and statistics.
        {"grid", "mosaico"},         {"image-export", "exportar"},  {"star", "estrela"},
        {"door--arrow", "sair"},     {"information", "informacao"}, {"exclamation-red", "erro"},
        {"cross", "fechar"},         {"cross-small", "fechar"},     {"application-list", "lista"},
        {"application-monitor", "computador"}, {"memory", "memoria"}, {"graphic-card", "placa-video"},
        {"color--pencil", "cor"},    {"palette", "cor"},            {"pencil-field", "editar"},
        {"edit", "editar"},          {"light-bulb", "luz"},         {"light-bulb--plus", "mais"},
        {"light-bulb--minus", "menos"}, {"light-bulb--pencil", "editar"}, {"folders", "abrir"},
        {"disks", "salvar"},         {"control-stop-180", "primeiro"}, {"control-180", "anterior"},
        {"control", "proximo"},      {"control-stop", "ultimo"},    {"control-stop-square", "parar"},
        {"layer-select-point", "navegar"},
        // The start window's open buttons and the maker's pages.
        {"paci", "paciente"},        {"atend", "pasta-dicom"},      {"rez", "pasta-dicom"},
        {"btnkelvra2", "pasta-dicom"}, {"logovux", "site"},         {"ytube2", "video"},
        {"fb", "social"},
    };
    return t;
}
}

QString recursoIconeTavuko(const QString& caminhoRecurso)
{
    // Folder and last extension do not count: ":/img/Seta_Dir.png" gives "seta_dir", hence
    // ":/icones/seta-direita.svg".
    const QString nome = QFileInfo(caminhoRecurso).completeBaseName().toLower();
    const auto it = tabela().constFind(nome);
    return it == tabela().constEnd() ? QString() : QStringLiteral(":/icones/%1.svg").arg(*it);
}

QIcon iconeTavuko(const QString& caminhoRecurso)
{
    // The static makes the registration run once, ahead of the first resource lookup below.
    // recursoIconeTavuko only builds a path and registers nothing.
    static const bool iniciado = (iniciarRecursosIcones(), true);
    (void)iniciado;
    // Only embedded paths (leading ':') are taken as they are; a disk path goes through the table
    // even when its file exists.
    if (caminhoRecurso.startsWith(QLatin1Char(':')) && QFile::exists(caminhoRecurso))
        return QIcon(caminhoRecurso);
    const QString recurso = recursoIconeTavuko(caminhoRecurso);
    // The table's path is not checked for existence here. Drawing it needs Qt's SVG icon support
    // at run time.
    return recurso.isEmpty() ? QIcon() : QIcon(recurso);
}

// Needs the GUI application to exist already, because it creates pixmaps. An unreadable picture
// gives a null icon.
QIcon iconeJanela(const QString& arquivo)
{
    const QImage figura(arquivo);
    if (figura.isNull())
        return QIcon();
    QIcon icone;
    for (const int lado : {16, 24, 32, 48, 64, 128, 256}) {
        // Shrinks to fit the square with the proportions kept, and never enlarges: a 100x50
        // picture gives 16x8 for 16, but stays 100x50 for 128 and 256.
        const QImage reduzida = figura.width() <= lado && figura.height() <= lado
                                    ? figura
                                    : figura.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Sizes above the picture's own all yield the original again, so the 100x50 of the 256
        // step is skipped after that of 128.
        if (!icone.availableSizes().contains(reduzida.size()))
            icone.addPixmap(QPixmap::fromImage(reduzida));
    }
    return icone;
}
