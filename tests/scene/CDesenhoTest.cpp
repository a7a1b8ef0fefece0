// Drawing items and their holder: the 88-byte project-file record byte for byte against a
// fixture written from the layout, the label field, and the holder's lists.
#include "CDesenho.h"
#include "CListaDesenhos.h"
#include "CRegistroDesenho.h"
#include "persistence/FixtureBytes.h"

#include <gtest/gtest.h>

namespace {

// Item: (1.5, -2, 3.25) -> (4, 5.5, -6), tipo 6, id 2745, label "Sela", tool 8; the reserved
// slot at 48 stays zero.
QByteArray fixtureItem()
{
    // Starting from 88 zero bytes fixes what the writes below leave alone: the slot at 48 to 55
    // and the label bytes after "Sela". The last write, four bytes at 84, ends exactly at 88.
    QByteArray b(88, '\0');
    fixture::f64(b, 0, 1.5);
    fixture::f64(b, 8, -2.0);
    fixture::f64(b, 16, 3.25);
    fixture::f64(b, 24, 4.0);
    fixture::f64(b, 32, 5.5);
    fixture::f64(b, 40, -6.0);
    fixture::i32(b, 56, 6);
    fixture::i32(b, 60, 2745);
    fixture::txt(b, 64, "Sela");
    fixture::i32(b, 84, 8);
    return b;
}

} // namespace

TEST(CDesenho, NovoItemEhUmPontoNaOrigem)
{
    CDesenho d;
    EXPECT_EQ(d.x1, 0.0);
    EXPECT_EQ(d.y1, 0.0);
    EXPECT_EQ(d.z1, 0.0);
    EXPECT_EQ(d.x2, 0.0);
    EXPECT_EQ(d.z2, 0.0);
    EXPECT_EQ(d.tipo, 0);
    EXPECT_TRUE(d.reservado.isEmpty());
    EXPECT_EQ(d.getNome(), QString());
}

TEST(CDesenho, RegistroDe88BytesIdaEVolta)
{
    CDesenho d;
    d.setPontoInicial(1.5, -2.0, 3.25);
    d.setPontoFinal(4.0, 5.5, -6.0, 6);
    d.id = 2745;
    d.setNome("Sela");
    d.ferramenta = 8;
    // Text put here must stay out of the record; if it leaked, the comparison below would differ
    // in bytes 48 to 55.
    d.reservado = QStringLiteral("never written");

    const QByteArray bytes = d.paraRegistro().gravar();
    ASSERT_EQ(bytes.size(), 88);
    // Compared as hex so a mismatch prints readably: byte n sits at character 2n, so tipo at
    // offset 56 starts at character 112.
    EXPECT_EQ(bytes.toHex(), fixtureItem().toHex());

    // Reading the fixture (with garbage in the reserved slot) gives back every field.
    QByteArray lido = fixtureItem();
    for (int i = 48; i < 56; ++i)
        lido[i] = char(0xAB);
    CRegistroDesenho r;
    r.ler(lido);
    CDesenho e;
    e.deRegistro(r);
    EXPECT_EQ(e.x1, 1.5);
    EXPECT_EQ(e.y1, -2.0);
    EXPECT_EQ(e.z1, 3.25);
    EXPECT_EQ(e.x2, 4.0);
    EXPECT_EQ(e.y2, 5.5);
    EXPECT_EQ(e.z2, -6.0);
    EXPECT_EQ(e.tipo, 6);
    EXPECT_EQ(e.id, 2745);
    EXPECT_EQ(e.getNome(), QStringLiteral("Sela"));
    EXPECT_EQ(e.ferramenta, 8);
    // Writing the item again gives zeros in the reserved slot, so the 0xAB bytes read above are
    // not carried through.
    EXPECT_EQ(e.paraRegistro().gravar().toHex(), fixtureItem().toHex());
}

TEST(CDesenho, RotuloLatin1CortadoEm19Caracteres)
{
    CDesenho d;
    d.setNome(QString::fromUtf8("Ângulo"));
    // UTF-8 would store this letter as 0xC3 0x82, so a single 0xC2 tells the two encodings apart.
    EXPECT_EQ(d.nome[0], char(0xC2));   // Latin-1, one byte per character
    EXPECT_EQ(d.getNome(), QString::fromUtf8("Ângulo"));

    d.setNome("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(d.getNome(), QStringLiteral("abcdefghijklmnopqrs"));
    EXPECT_EQ(d.nome[19], '\0');
    const QByteArray bytes = d.paraRegistro().gravar();
    // Bytes 64 to 83 are the whole label field: 19 characters, a to s, and the terminator, which
    // stops just short of the tool at 84.
    EXPECT_EQ(bytes.mid(64, 20), QByteArray("abcdefghijklmnopqrs") + QByteArray(1, '\0'));

    d.setNome("ab");   // a shorter label leaves no rest of the longer one behind
    EXPECT_EQ(d.paraRegistro().gravar().mid(64, 20), QByteArray("ab") + QByteArray(18, '\0'));
}

TEST(CListaDesenhos, LimparEsvaziaSoOsItens)
{
    CListaDesenhos lista;
    EXPECT_EQ(lista.quantidade, 0);
    // These live on the stack and are destroyed before lista, so neither limpar nor the holder's
    // destructor may delete or follow the pointers.
    CDesenho a, b, c;
    lista.adicionar(&a);
    lista.adicionar(&b);
    lista.pontosCurva.append(&c);
    // Set by hand to a non-zero count, so the zero after limpar proves a reset.
    lista.quantidade = 2;
    ASSERT_TRUE(lista.setValor(1, 7.5));
    EXPECT_FALSE(lista.setValor(CListaDesenhos::MAX_VALORES, 1.0));
    EXPECT_FALSE(lista.setValor(-1, 1.0));

    lista.limpar();
    EXPECT_TRUE(lista.desenhos.isEmpty());
    EXPECT_EQ(lista.quantidade, 0);
    ASSERT_EQ(lista.pontosCurva.size(), 1);   // the panoramic curve stays
    EXPECT_EQ(lista.pontosCurva.first(), &c);
    EXPECT_EQ(lista.valores[1], 7.5);
}

TEST(CListaDesenhos, RegistrosDasDuasListas)
{
    CListaDesenhos origem;
    CDesenho a, b, c;
    a.setPontoInicial(1, 2, 3);
    a.setNome("A");
    b.setPontoFinal(4, 5, 6, 11);
    c.setPontoInicial(7, 8, 9);
    origem.adicionar(&a);
    origem.adicionar(&b);
    origem.pontosCurva.append(&c);

    CListaDesenhos destino;
    // The items in destino are new objects built from the records, not a, b and c.
    destino.adicionarRegistros(origem.registros(), origem.registrosCurva());
    ASSERT_EQ(destino.desenhos.size(), 2);
    ASSERT_EQ(destino.pontosCurva.size(), 1);
    EXPECT_EQ(destino.desenhos[0]->getNome(), QStringLiteral("A"));
    EXPECT_EQ(destino.desenhos[1]->tipo, 11);
    EXPECT_EQ(destino.desenhos[1]->z2, 6.0);
    EXPECT_EQ(destino.pontosCurva[0]->y1, 8.0);
    // The test frees them itself. qDeleteAll leaves the stale pointers in the lists, so the holder
    // must not touch them when it is destroyed.
    qDeleteAll(destino.desenhos);
    qDeleteAll(destino.pontosCurva);
}
