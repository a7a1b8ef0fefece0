#pragma once
// CPropriedadesElemento: the property file of a scene element ("<element name>.prop") and the
// element's JSON form.
//
// An imported mesh or picture keeps its placement beside the file it came from: its prop's
// position, orientation and scale, the version line (3), the count of matrix values (16
// when the mesh actor has a user transform, else 0) with the actor's composite matrix row by
// row, and, for an element cut by its own box, the flag 1 and the box. Version 2 files have
// no count line: 16 matrix values follow the version directly and nothing follows them.
// Numbers are written with three decimals in the C locale; the reader accepts any white
// space and CR LF. The file is written to a temporary file and renamed over the old one only
// when complete.
#include <QByteArray>
#include <QJsonObject>
#include <QString>


class CAtor;
class CCaixaRecorte;

class CPropriedadesElemento
{
public:
    // The text of the property file of the element; empty when it has neither `ator` nor
    // `imagem`.
    static QByteArray texto(const CAtor& elemento);
    // Writes "<nome>.prop". True when written, or when the element has no prop to describe
    // (nothing is written then); false when the file could not be written.
    static bool salvar(const QString& nome, const CAtor& elemento);
    // The first half of `salvar`, for a save that switches a whole study in at once: writes
    // the text to a new file beside "<nome>.prop", puts it on disk, checked, and closes it;
    // its name is returned, for `ArquivoGravacao::confirmarTemporario` once the study's save
    // went through (`ArquivoGravacao::descartarTemporario` when it did not). Empty with
    // `erro` empty when the element has nothing to describe; empty with the reason in `erro`
    // on a failure.
    static QString preparar(const QString& nome, const CAtor& elemento, QString* erro);
    // Reads "<nome>.prop" and applies it; false (nothing changed) when there is no file.
    static bool ler(const QString& nome, CAtor* elemento);
    // Applies the text of a property file to the element.
    static void aplicar(const QByteArray& texto, CAtor* elemento);

    static QJsonObject toJson(const CAtor& elemento);
    static QJsonObject toJson(const CCaixaRecorte& caixa);
};
