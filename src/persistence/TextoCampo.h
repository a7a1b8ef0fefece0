#pragma once
// The bytes a text takes in a fixed-size Latin-1 field of a binary record.
//
// A field of `largura` bytes holds at most largura - 1 bytes and its terminator. The text is
// cut on a character boundary (a character outside the Basic Multilingual Plane is one
// character, never half of it), and a character outside Latin-1 becomes its base letter when
// it has one there ("Ł" has none and becomes '?', "ă" becomes 'a'), else '?'.
#include <QByteArray>
#include <QString>

QByteArray textoParaCampo(const QString& texto, int largura);

// The characters of `texto` that such a field cannot hold as themselves (each once, in the
// order of the text), for telling the user before a record is written; empty when the
// text is Latin-1 throughout.
QString caracteresForaDoCampo(const QString& texto);

// `texto` shortened for showing to at most `maximo` characters: its start and an ellipsis
// ("…") when it is longer (a pair of surrogates is never split).
QString textoAbreviado(const QString& texto, int maximo);
