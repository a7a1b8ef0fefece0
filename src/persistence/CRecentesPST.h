#pragma once
// The last 20 studies the user opened, most recent first, kept in
// "<base>/<stem>/recentes<stem>.rec" (a count and one 200-byte path field per entry).
#include <QString>
#include <QStringList>

class CRecentesPST
{
public:
    static constexpr int MAXIMO = 20;
    static constexpr int TAMANHO_CAMPO = 200;
    static constexpr int MAIOR_ENTRADA = 197;

    CRecentesPST();

    // Puts the path at the front (once) and writes the file.
    void adicionar(const QString& caminho);
    // Removes the entry at the index (nothing outside the list) and writes the file.
    void remover(int indice);
    void ler();
    // False when the file could not be written. Entries that the reader would refuse are
    // left out.
    bool salvar() const;

    int size() const { return m_lista.size(); }
    QString at(int indice) const { return m_lista.value(indice); }
    const QStringList& lista() const { return m_lista; }
    QString caminhoArquivo() const;

private:
    QStringList m_lista;
};
