/*
 * Loads one family of line styles from disk, or creates and writes a built-in set when none is
 * found, and then serves them as a sorted list, a combo box or JSON. Construction does the
 * loading, and the object owns the listed records until its destructor frees them. Later additions
 * go to disk first and enter the list only if that worked.
 */
#include "CVetorPST.h"

#include "CArquivoRegistros.h"
#include "CGravadorRegistro.h"
#include "CParametros.h"
#include "CVetor.h"
#include "CaminhoArquivo.h"
#include "ListarArquivos.h"
#include "ListasRegistros.h"
#include "NomeArquivoUsuario.h"

#include <QComboBox>
#include <algorithm>

namespace {

// Packs the channels as the record stores them: rgb(255, 0, 0) is 16711680 and rgb(0, 0, 255) is
// 255.
int rgb(int r, int g, int b) { return r * 65536 + g * 256 + b; }

struct Padrao
{
    const char* nome;
    int cor;
    double espessura;
};

QString pastaVetores() { return QString::fromStdString(CParametros::getInstancia()->caminhoDadosStd("Vetores/")); }

} // namespace

CVetorPST::CVetorPST() : CVetorPST(QStringLiteral("vec")) {}

CVetorPST::CVetorPST(const QString& ext) : extensao(ext)
{
    carregarPasta(pastaVetores(), extensao);
}

CVetorPST::~CVetorPST() { qDeleteAll(m_lista); }

void CVetorPST::carregarPasta(const QString& pasta, const QString& ext)
{
    // The default definitions of a fresh data folder reach the disk together.
    CGravadorRegistro::Lote lote;
    // Counts only the definitions without an order: stored orders 0, 5, 0 become 1, 5, 2, which
    // the sort below turns into 1, 2, 5. The numbers given here stay in memory; the files are not
    // rewritten.
    int n = 1;
    for (const QString& relativo : listarArquivosRecursivo(pasta, "*." + ext, true)) {
        CVetor* v = lerRegistro(pasta + relativo, false);
        if (v->ordem == 0)
            v->ordem = n++;
        m_lista.append(v);
    }
    // Tests the whole list, not just this folder's yield, so a call on an object that already
    // holds definitions writes no built-in ones.
    if (m_lista.isEmpty() && ext == QLatin1String("vec")) {
        const int vermelho = rgb(255, 0, 0), azul = rgb(0, 0, 255);
        static const Padrao padroes[] = {
            {"1 Canal Mandibular", vermelho, 1.0},   {"2 Canal Mandibular D", vermelho, 1.0},
            {"3 Canal Mandibular E", vermelho, 1.0}, {"4 Canal Principal", vermelho, 0.2},
            {"5 Canal Colateral", azul, 0.2},        {"6 Canal Recorrente", azul, 0.2},
            {"7 Canal Cavo Inter-radicular", azul, 0.2}, {"8 Canal Acessorio", azul, 0.2},
            {"9 Canal Lateral", azul, 0.2},          {"A Canal Secundario", azul, 0.2},
            {"B Canal Reticular", azul, 0.2},        {"C Canal Interconduto", azul, 0.2},
            {"D Delta Apical", azul, 0.2}};
        for (const Padrao& p : padroes) {
            // The order stays 0 in memory and in the file: the stable sort then keeps the table's
            // sequence, and a later load numbers these records as it lists them.
            auto* v = new CVetor;
            v->nome = p.nome;
            v->cor = p.cor;
            v->espessura = p.espessura;
            m_lista.append(v);
            gravarRegistro(pasta + QLatin1String(p.nome) + QStringLiteral(".vec"), *v, false);
        }
    } else if (m_lista.isEmpty() && ext == QLatin1String("ven")) {
        static const char* const nomes[] = {
            "CANAIS - DENTES SUPERIORES", "Canal", "Canal vestibular", "Canal palatino",
            "Canal mesiovestibular", "Canal distovestibular", "Canal mesiopalatino", "Canal palatino",
            "Canal mesial", "Canal distal", "CANAIS - DENTES INFERIORES", "Canal", "Canal vestibular",
            "Canal lingual", "Canal mesiovestibular", "Canal mesiolingual", "Canal distovestibular",
            "Canal distolingual", "Canal mesial", "Canal distal"};
        const int ciclo[] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)};
        for (int k = 1; k <= 20; ++k) {
            auto* v = new CVetor;
            v->nome = nomes[k - 1];
            // Cycles through three colours: k = 1 red, 2 green, 3 blue, 4 red again.
            v->cor = ciclo[(k - 1) % 3];
            v->espessura = 0.2;
            v->ordem = k;
            m_lista.append(v);
            // Named by number because the names repeat ("Canal" appears twice); files named after
            // them would overwrite each other.
            gravarRegistro(pasta + QString::number(k) + QStringLiteral(".ven"), *v, false);
        }
    }
    // Definitions of equal order keep their listing order.
    std::stable_sort(m_lista.begin(), m_lista.end(),
                     [](const CVetor* a, const CVetor* b) { return a->ordem < b->ordem; });
}

CVetor* CVetorPST::lerRegistro(const QString& caminho, bool naPastaDados) const
{
    auto* v = new CVetor;
    CArquivoRegistros arquivo;
    // The result of opening is not tested: the caller gets a record in any case, so a non-null
    // return does not prove that the file exists.
    arquivo.abrir(caminhoParaLer(naPastaDados ? pastaVetores() + caminho : caminho), CVetor::TAMANHO);
    lerSobre(*v, arquivo.ler(CVetor::TAMANHO));
    return v;
}

bool CVetorPST::gravarRegistro(const QString& caminho, const CVetor& registro, bool naPastaDados) const
{
    CParametros::getInstancia()->criarPasta(caminhoParaLer(pastaVetores()));
    const QString destino = naPastaDados ? pastaVetores() + caminho : caminho;
    return CGravadorRegistro::gravarArquivo(caminhoParaGravar(destino), registro.gravar());
}

bool CVetorPST::adicionar(CVetor* registro)
{
    // The null test must stay on the left, since getNome is called on the record.
    return registro && adicionar(registro, registro->getNome());
}

bool CVetorPST::adicionar(CVetor* registro, const QString& nomeArquivo)
{
    if (!registro || !nomeArquivoValido(nomeArquivo))
        return false;
    // Writing comes before appending, so a failure leaves the list untouched and the record with
    // the caller.
    if (!gravarRegistro(nomeArquivo + QLatin1Char('.') + extensao, *registro, true))
        return false;
    // Goes to the end whatever its order, as nothing is sorted here. A record must not be added
    // twice, or the destructor would delete it twice.
    m_lista.append(registro);
    return true;
}

void CVetorPST::preencherCombo(QComboBox* combo, bool bloquearSinais) const
{
    if (!combo)
        return;
    // Remembers the earlier state, so a combo box the caller had already blocked stays blocked
    // afterwards.
    const bool antes = bloquearSinais ? combo->blockSignals(true) : false;
    combo->clear();
    // The data is an index into lista(), not the record's order. It stays valid when adicionar
    // appends, but carregarPasta sorts the list again and can shift it.
    for (int i = 0; i < m_lista.size(); ++i)
        combo->addItem(CParametros::getInstancia()->traduzirFrase(m_lista.at(i)->getNome()), i);
    if (bloquearSinais)
        combo->blockSignals(antes);
}

QJsonArray CVetorPST::gerarJson() const
{
    QJsonArray a;
    for (const CVetor* v : m_lista)
        a.append(v->gerarJson());
    return a;
}
