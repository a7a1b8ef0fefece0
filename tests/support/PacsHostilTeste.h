// PacsHostilTeste: a scripted PACS that misbehaves, for the tests of the query and retrieve
// client. A DCMTK DcmSCP on 127.0.0.1 and a free port, on a thread of its own with a large
// stack (it builds and writes replies nested twenty thousand levels deep). Each mode answers
// every C-FIND or C-MOVE one way; the server stops when the object goes.
#pragma once

#include <QString>

#include <memory>

class PacsHostilTeste
{
public:
    enum class Modo {
        Profundo,           // C-FIND: one match nested `profundidade` sequences deep, then success
        Status,             // C-FIND and C-MOVE: the final response carries `status`
        PendenteSemFim,     // C-FIND and C-MOVE: a pending response every `intervaloMs`, never a final one
        MuitosResultados,   // C-FIND: `resultados` matches, then success
        Latin1,             // C-FIND: one match named "José^Conceição" in ISO_IR 100
        OutroEstudo,        // C-MOVE: sends an instance of another study to the destination, then success
        NadaEnviado,        // C-MOVE: success at once, nothing sent
        MesmoUid,           // C-MOVE: three different instances of the study asked for under one
                            // SOP Instance UID, then the first one again (a retry), then success
        UidsForaDaNorma,    // C-FIND: one study of "FORA^NORMA"; C-MOVE: `validas` good instances, then two of the study asked for
                            // whose C-STORE commands carry an empty and a 401-character Affected SOP
                            // Instance UID (written here: DCMTK's sender sends neither), each on an
                            // association of its own, then the final response with their outcome
    };

    PacsHostilTeste(Modo modo, const QString& aeDestino = QString(), int portaDestino = 0);
    ~PacsHostilTeste();

    bool iniciar();   // false with `erro` when it does not listen
    // Association requests the server has read so far (none: a caller's request never
    // reached it).
    int associacoesRecebidas() const;

    const QString aeTitle = QStringLiteral("HOSTIL");
    int porta = 0;
    unsigned status = 0xA700;
    int falhas = 0;   // Status: the failed sub-operations the final C-MOVE response counts
    int validas = 0;  // UidsForaDaNorma: the good instances sent before the two others
    int profundidade = 20000;
    int resultados = 100000;
    int intervaloMs = 2000;
    QString erro;

    struct Servidor;

private:
    Modo modo;
    QString aeDestino;
    int portaDestino;
    std::unique_ptr<Servidor> servidor;
};
