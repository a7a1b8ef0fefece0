#include "TextosVisiveis.h"

#include "CListaTraducoes.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QWidget>

namespace {

QString caminho(const QObject* o, const QObject* raiz)
{
    QStringList nomes;
    for (; o && o != raiz; o = o->parent())
        nomes.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return nomes.join(QLatin1Char('/'));
}

// The text a label shows (rich text without its markup).
QString textoSimples(const QString& t)
{
    if (Qt::mightBeRichText(t))
        return QTextDocumentFragment::fromHtml(t).toPlainText();
    return t;
}

void juntar(QVector<TextoVisivel>& r, const QString& onde, const char* tipo, const QString& texto)
{
    const QString t = texto.trimmed();
    if (!t.isEmpty())
        r.append({onde, QString::fromLatin1(tipo), t});
}

} // namespace

QVector<TextoVisivel> textosVisiveis(QWidget* janela)
{
    QVector<TextoVisivel> r;
    if (!janela)
        return r;
    juntar(r, janela->objectName(), "titulo", janela->windowTitle());
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        // A widget hidden for good (not a page of a stack, which hides the pages it does
        // not show) shows none of its own texts.
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            continue;
        const QString onde = caminho(w, janela);
        if (auto* m = qobject_cast<QMenu*>(w)) {
            juntar(r, onde, "menu", m->title());
            continue;   // its actions come below
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            juntar(r, onde, "texto", b->text());
        else if (auto* l = qobject_cast<QLabel*>(w))
            juntar(r, onde, "texto", textoSimples(l->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            juntar(r, onde, "titulo", g->title());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            juntar(r, onde, "texto", e->placeholderText());
        if (auto* tw = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tw->count(); ++i)
                juntar(r, onde + QLatin1Char('/') + (tw->widget(i) ? tw->widget(i)->objectName() : QString()), "aba",
                       tw->tabText(i));
        if (auto* tr = qobject_cast<QTreeWidget*>(w))
            if (QTreeWidgetItem* h = tr->headerItem())
                for (int i = 0; i < h->columnCount(); ++i)
                    juntar(r, onde + QStringLiteral("/c%1").arg(i), "cabecalho", h->text(i));
        if (auto* tb = qobject_cast<QTableWidget*>(w))
            for (int i = 0; i < tb->columnCount(); ++i)
                if (QTableWidgetItem* h = tb->horizontalHeaderItem(i))
                    juntar(r, onde + QStringLiteral("/c%1").arg(i), "cabecalho", h->text());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                juntar(r, onde + QStringLiteral("/i%1").arg(i), "item", c->itemText(i));
        juntar(r, onde, "dica", textoSimples(w->toolTip()));
    }
    for (QAction* a : janela->findChildren<QAction*>()) {
        // Actions shown nowhere (no menu, tool bar or button holds them) are not seen.
        if (a->isSeparator() || a->menu() || !a->isVisible() || a->associatedWidgets().isEmpty())
            continue;
        const QString onde = caminho(a, janela);
        const QString texto = a->text();
        juntar(r, onde, "acao", texto);
        // The tool tip Qt derives from the text (no '&', no trailing "...") is the text's.
        QString derivada = texto;
        derivada.remove(QLatin1Char('&'));
        if (derivada.endsWith(QLatin1String("...")))
            derivada.chop(3);
        if (a->toolTip() != derivada)
            juntar(r, onde, "dica", textoSimples(a->toolTip()));
    }
    return r;
}

// ---------------------------------------------------------------------------------------

namespace {

// Words of one language only (lower case). Words both languages use, or that name things
// ("axial", "volume", "video", "normal", "canal", "superior", "download", "zoom"), and
// short words that are words in both ("a", "e", "o", "as", "do", "no") are in neither list.
const QSet<QString>& palavrasPortugues()
{
    static const QSet<QString> p = [] {
        QSet<QString> s;
        for (const char* w :
             {"de", "da", "dos", "das", "na", "nas", "nos", "em", "para", "com", "sem", "ou", "um", "uma", "se",
              "não", "nao", "sim", "abrir", "abre", "salvar", "arquivo", "arquivos", "pasta", "pastas", "exibir",
              "ferramentas", "ferramenta", "ajuda", "novo", "nova", "fechar", "excluir", "limpar", "pontos", "ponto",
              "medidas", "medida", "cortar", "corte", "cortes", "janela", "janelas", "imagem", "imagens",
              "paciente", "pacientes", "carregar", "adicionar", "inserir", "gerar", "selecionar", "todos", "todas",
              "esquerda", "direita", "frente", "atrás", "atras", "cadastro", "cadastros", "editar", "desfazer",
              "posição", "posicao", "qualidade", "alta", "filtro", "filtros", "aplicar", "padrão", "padrao",
              "padrões", "rotinas", "rotina", "gravar", "tela", "iniciar", "parar", "sobre", "sair", "recentes",
              "exemplos", "cursos", "curso", "nome", "baixar", "configurações", "configuracoes", "mostrar",
              "ocultar", "linhas", "linha", "visualizar", "modelo", "modelos", "fotos", "foto", "dados",
              "atualizar", "versão", "versao", "relatório", "relatorio", "relatórios", "avaliações", "avaliação",
              "avaliacoes", "fatores", "fator", "normalidade", "raças", "raça", "espelhar", "recorte",
              "redimensionar", "disposição", "intermediaria", "intermediária", "movimentar", "inicial", "pinos",
              "vias", "aéreas", "centralizar", "atual", "automaticamente", "densidade", "média", "novidades",
              "verificar", "atualização", "suporte", "solicitar", "relatar", "problema", "cor", "cores", "brilho",
              "contraste", "navegar", "setas", "seta", "marcar", "siglas", "panorâmica", "panoramica", "sagital",
              "oclusão", "oclusao", "histograma", "planos", "plano", "marca", "água", "fatiar", "quadro", "angular",
              "manualmente", "pesquisa", "pesquisar", "fases", "fase", "ajuste", "fino", "implante", "implantes",
              "contorno", "espessura", "largura", "altura", "distância", "distancia", "ângulo", "angulo",
              "tamanho", "opções", "opção", "cancelar", "voltar", "próximo", "procurar", "importar",
              "exportar", "enviar", "usuário", "usuario", "senha", "entrar", "lista", "servidor", "clínica",
              "clinica", "processos", "concluído", "aguarde", "erro", "aviso", "selecione", "escolha", "deseja",
              "você", "clique", "duplo", "aqui", "ler", "mensagens", "esconder", "girar", "giro", "direção",
              "eixo", "tempo", "quadros", "gravação", "marcação", "camada", "camadas", "elementos", "elemento",
              "desenho", "desenhos", "texto", "régua", "regua", "círculo", "ângulos", "painel", "direito",
              "esquerdo", "baixo", "cima", "acima", "abaixo", "dentro", "fora", "máscara", "mascara",
              "transparência", "opacidade", "nível", "nivel", "curva", "curvas", "tipo", "valor", "valores",
              "usar", "dente", "dentes", "nervo", "osso", "pele", "tecido", "laudo", "inicio", "início",
              "modo", "com", "pela", "pelo", "ao", "aos", "à", "às", "é", "está", "são", "nenhum", "nenhuma",
              "sagitais", "coronais", "axiais", "oblíquo", "obliquo", "obliquos", "oblíquos", "ortogonais", "em",
              "consultar", "codigo", "código", "detalhes", "exames", "exame", "indicacao", "indicação",
              "atend", "avancado", "avançado", "importar", "dicas", "dica", "mover", "girar", "rodar", "retirar",
              "remover", "ativar", "desativar", "ligar", "desligar", "desligado", "ligado", "gerando", "vídeo",
              "cortes", "grade", "preencher", "espelho", "boca", "mandíbula", "maxila", "arco", "fatia", "fatias",
              "nenhumfiltro", "padroes", "recortar", "sobreposição", "trocar", "copiar", "colar", "imprimir",
              "nova", "confirmar", "legenda", "legendas", "escala", "agrupar", "grupo", "grupos", "entre",
              "visão", "visao", "mensagem", "porta", "intraorais", "bem", "vindo", "aberto", "aberta", "anonimo", "anônimo"})
            s.insert(QString::fromUtf8(w));
        return s;
    }();
    return p;
}

const QSet<QString>& palavrasIngles()
{
    static const QSet<QString> p = [] {
        QSet<QString> s;
        for (const char* w :
             {"the", "of", "and", "to", "for", "with", "without", "open", "save", "file", "files", "folder",
              "folders", "view", "tools", "tool", "help", "new", "close", "delete", "clear", "points", "point",
              "measure", "measures", "measurements", "measurement", "cut", "window", "windows", "image", "images",
              "patient", "patients", "load", "add", "insert", "generate", "select", "all", "left", "right",
              "front", "back", "edit", "undo", "position", "quality", "high", "filter", "filters", "apply",
              "default", "routines", "routine", "record", "screen", "start", "stop", "about", "exit", "recent",
              "examples", "courses", "course", "name", "settings", "show", "hide", "lines", "line", "model",
              "models", "photos", "photo", "update", "version", "report", "reports", "evaluations", "evaluation",
              "factors", "factor", "races", "mirror", "crop", "resize", "layout", "move", "initial", "pins",
              "airway", "airways", "center", "centre", "current", "automatically", "density", "average",
              "check", "support", "request", "problem", "color", "colour", "brightness", "contrast", "navigate",
              "arrows", "arrow", "mark", "acronyms", "panoramic", "sagittal", "occlusion", "planes", "plane",
              "watermark", "slice", "slices", "board", "manually", "search", "phases", "phase", "fine", "tuning",
              "implant", "implants", "outline", "thickness", "width", "height", "distance", "angle", "size",
              "options", "yes", "cancel", "previous", "next", "browse", "import", "export", "send", "user",
              "password", "list", "server", "clinic", "finished", "wait", "error", "warning", "please",
              "choose", "would", "you", "your", "click", "double", "here", "read", "messages", "message",
              "rotate", "direction", "axis", "time", "frames", "recording", "saved", "layer", "layers",
              "elements", "element", "drawing", "text", "ruler", "circle", "angles", "panel", "down", "up",
              "above", "below", "inside", "outside", "mask", "overlay", "transparency", "opacity", "level",
              "is", "are", "not", "an", "this", "that", "using", "option", "if", "opening", "loading",
              "curve", "curves", "type", "value", "values", "tooth", "teeth", "nerve", "bone", "skin", "tissue",
              "in", "on", "at", "by", "from", "or", "mode", "none", "home", "exams", "exam", "details",
              "doctor", "date", "advanced", "tips", "remove", "enable", "disable", "off", "grid", "fill",
              "jaw", "arch", "copy", "paste", "print", "confirm", "caption", "scale", "group", "groups",
              "between", "welcome", "anonymous", "orthogonal", "oblique", "width", "query", "retrieve",
              "unread", "language", "english", "finished", "missing", "kept", "attempt", "did", "arrive",
              "what", "which", "should", "will", "has", "have", "be", "it", "its"})
            s.insert(QString::fromUtf8(w));
        return s;
    }();
    return p;
}

} // namespace

IdiomaTextos::IdiomaTextos(const CListaTraducoes* tabela)
{
    if (!tabela)
        return;
    for (const CTraducao* t : *tabela) {
        const QString pt = t->Portugues.trimmed();
        const QString en = (t->English.isEmpty() ? t->Texto : t->English).trimmed();
        if (pt.isEmpty() || en.isEmpty() || pt == en)
            continue;
        m_portugues.insert(pt);
        m_ingles.insert(en);
    }
}

void IdiomaTextos::contar(const QString& texto, int* pt, int* en) const
{
    *pt = *en = 0;
    QString t = texto;
    // Addresses and file names say nothing of the language.
    static const QRegularExpression endereco(QStringLiteral("\\S+[./:]\\S+"));
    t.replace(endereco, QStringLiteral(" "));
    static const QRegularExpression separador(QStringLiteral("[^\\p{L}]+"));
    static const QRegularExpression acentos(QString::fromUtf8("[ãõçâêô]"));
    for (const QString& palavra : t.toLower().split(separador, Qt::SkipEmptyParts)) {
        if (palavrasPortugues().contains(palavra) || palavra.contains(acentos))
            ++*pt;
        else if (palavrasIngles().contains(palavra))
            ++*en;
    }
}

static QString normalizar(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('&'));
    return t;
}

bool IdiomaTextos::portugues(const QString& texto) const
{
    const QString t = normalizar(texto);
    if (m_ingles.contains(t))
        return false;
    if (m_portugues.contains(t))
        return true;
    int pt, en;
    contar(t, &pt, &en);
    return pt > 0;
}

bool IdiomaTextos::ingles(const QString& texto) const
{
    const QString t = normalizar(texto);
    if (m_portugues.contains(t))
        return false;
    if (m_ingles.contains(t))
        return true;
    int pt, en;
    contar(t, &pt, &en);
    return en > 0;
}
