// Damaged and unusual input files: none may end the process, run for long or open a
// study with wrong geometry or values. Files that would have ended the process are opened
// by the developer probe in a child process, so that a crash is a test failure rather than
// the end of this program; the rest go through the opening path in process.
#include "CaminhosTeste.h"
#include "ExameTeste.h"
#include "SerieDicomTeste.h"

#include "ArquivosVolume.h"
#include "CCabecalhoDicom.h"
#include "CDicomInfoPST.h"
#include "CLeitorDicomRapido.h"
#include "LeituraDicom.h"

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkTIFFWriter.h>
#include <vtkXMLImageDataWriter.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <dirent.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

// Explicit VR little-endian elements written by hand.
struct Dicom
{
    // Each builder method appends here and returns *this, so the order of a call chain is the
    // order of elements in the file. Tags are neither sorted nor checked, which lets a test write
    // any malformed sequence it needs.
    QByteArray b;

    // Low byte first, whatever the machine's own byte order: 0x0102 becomes 02 01.
    static QByteArray u16(quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); }
    // Low word first, so 400 (0x00000190) becomes 90 01 00 00.
    static QByteArray u32(quint32 v) { return u16(quint16(v & 0xffff)) + u16(quint16(v >> 16)); }

    // Appends the tag alone, without VR, length or value. Callers that use it directly must write
    // those bytes themselves, which is how elements are cut short or given false lengths.
    Dicom& tag(quint16 g, quint16 e)
    {
        b += u16(g) + u16(e);
        return *this;
    }
    // An element of a short VR (2-byte length), padded to even length.
    Dicom& el(quint16 g, quint16 e, const char* vr, QByteArray v)
    {
        // v is the method's own copy, so the padding is counted in the length written below. UI
        // takes a NUL and every other VR a space: "1.2.3" (5 bytes) goes out as 6 bytes with a
        // trailing NUL.
        if (v.size() % 2)
            v += (QByteArray(vr) == "UI") ? '\0' : ' ';
        tag(g, e);
        b += QByteArray(vr, 2) + u16(quint16(v.size())) + v;
        return *this;
    }
    Dicom& us(quint16 g, quint16 e, quint16 v)
    {
        tag(g, e);
        b += QByteArray("US") + u16(2) + u16(v);
        return *this;
    }
    // An element of a long VR (OB, OW, SQ, UN) with a given length field.
    Dicom& longo(quint16 g, quint16 e, const char* vr, quint32 tamanho, const QByteArray& v = QByteArray())
    {
        // The length field is written as given and never compared with v. It can therefore promise
        // more bytes than follow, or hold 0xffffffff for undefined length. The two zero bytes
        // after the VR are the reserved field of the long form.
        tag(g, e);
        b += QByteArray(vr, 2) + u16(0) + u32(tamanho) + v;
        return *this;
    }
    // The default is an item of undefined length, which stays open until fimItem(). With an
    // explicit length the caller must append that many bytes next, and no delimiter is needed.
    Dicom& item(quint32 tamanho = 0xffffffffu)
    {
        b += u16(0xfffe) + u16(0xe000) + u32(tamanho);
        return *this;
    }
    // Item and sequence delimiters carry no VR, just a tag and a zero length, even in explicit VR
    // files.
    Dicom& fimItem()
    {
        b += u16(0xfffe) + u16(0xe00d) + u32(0);
        return *this;
    }
    Dicom& fimSequencia()
    {
        b += u16(0xfffe) + u16(0xe0dd) + u32(0);
        return *this;
    }

    // Preamble and file meta information for a transfer syntax.
    static Dicom arquivo(const QByteArray& sintaxe = "1.2.840.10008.1.2.1")
    {
        Dicom d;
        d.b = QByteArray(128, '\0') + "DICM";
        // The meta elements are built apart because the group length has to stand before them and
        // needs their total size.
        Dicom meta;
        meta.el(0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.2").el(0x0002, 0x0003, "UI", "1.2.3.4.5.6");
        meta.el(0x0002, 0x0010, "UI", sintaxe);
        d.tag(0x0002, 0x0000);
        // The group length counts the bytes after this element. With the default syntax these are
        // 34 + 20 + 28 = 82: each element has an 8-byte header plus its padded value.
        d.b += QByteArray("UL") + u16(4) + u32(quint32(meta.b.size()));
        d.b += meta.b;
        return d;
    }

    // The image elements of a 16-bit signed monochrome image.
    Dicom& imagem(int linhas, int colunas, const QByteArray& quadros = QByteArray())
    {
        // No slice position or orientation is written here, and no pixel data: the caller adds
        // pixels(), whose count need not agree with linhas and colunas. Both sizes go into 16-bit
        // fields, so 65535 is the largest that can be claimed.
        el(0x0008, 0x0060, "CS", "CT");
        el(0x0020, 0x000e, "UI", "1.2.3.4.9");
        el(0x0028, 0x0004, "CS", "MONOCHROME2");
        us(0x0028, 0x0002, 1);
        // The frame count is left out altogether when empty, so ordinary cases describe a single
        // frame without saying so.
        if (!quadros.isEmpty())
            el(0x0028, 0x0008, "IS", quadros);
        us(0x0028, 0x0010, quint16(linhas));
        us(0x0028, 0x0011, quint16(colunas));
        el(0x0028, 0x0030, "DS", "0.5\\0.5");
        us(0x0028, 0x0100, 16);
        us(0x0028, 0x0101, 16);
        us(0x0028, 0x0102, 15);
        us(0x0028, 0x0103, 1);
        return *this;
    }
    // Writes n 16-bit values, 0, 7, 14 and so on. A tamanho of 0 stands for the true byte count;
    // any other value replaces just the length field and leaves the data as it is, so pixels(16,
    // 0xffffffff) still holds 32 bytes.
    Dicom& pixels(int n, quint32 tamanho = 0)
    {
        QByteArray v;
        for (int i = 0; i < n; ++i)
            v += u16(quint16(i * 7));
        return longo(0x7fe0, 0x0010, "OW", tamanho ? tamanho : quint32(v.size()), v);
    }
};

// Creates the parent folder first, so tests can write straight into a new case folder. A short
// write counts as a failure, since a file cut by accident would test something other than its case
// describes.
bool gravar(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Resultado
{
    bool terminou = false;   // the probe ended by itself (no crash, no hang)
    // Stays at -1, with both texts empty, when the probe did not finish in time.
    int codigo = -1;
    QString saida, erro;
};

// Runs the probe's "open" command on a file or folder and collects its exit code and output.
// Callers should check terminou before the other fields, because an exit code means nothing after
// a crash.
Resultado sondar(const QString& caminho)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the child's environment only. The path is taken from the parent of the argument: for
    // X/f.dcm it is X/.base, and for the folder X it is the .base beside X.
    env.insert("TAVUKO_BASE", QFileInfo(caminho).absolutePath() + "/.base");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVUKO_PROBE), {QStringLiteral("open"), caminho});
    Resultado r;
    // The wait also fails when the probe could not be started, so a wrong probe path shows up as
    // terminou == false too. After kill() the second wait lets the child end before p is
    // destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.terminou = p.exitStatus() == QProcess::NormalExit;
    r.codigo = p.exitCode();
    r.saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.erro = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Finds the first "key=value" line of the probe's output. The '=' is part of the match, so a key
// that is merely the beginning of a longer one is not taken for it. A missing key gives a null
// string, which fails any comparison with an expected text.
QString valorSonda(const QString& saida, const QString& chave)
{
    for (const QString& l : saida.split('\n'))
        if (l.startsWith(chave + '='))
            return l.mid(chave.size() + 1).trimmed();
    return QString();
}

} // namespace

class EntradasDanificadas : public ExameTeste
{
};

// Each damaged file alone in a folder; the probe opens the file and the folder.
TEST_F(EntradasDanificadas, ArquivosDicomDanificadosNaoEncerramOProcesso)
{
    struct Caso
    {
        // Also becomes the name of the case's folder, so it must be unique within the table.
        const char* nome;
        // A function rather than ready bytes, so each file is built only when its turn comes.
        std::function<QByteArray()> bytes;
        // True expects exit code 0; false expects exit code 1 and an error text naming the file.
        bool abre;
    };
    // The three length cases around 8 x 8 pixels sit on both sides of the tolerance. A frame is
    // 128 bytes: 65 values leave 2 bytes over and open, while 71 leave 14, more than a tenth of
    // the frame (12.8), and are refused.
    const std::vector<Caso> casos = {
        {"pixel data of undefined length, uncompressed",
         [] { return Dicom::arquivo().imagem(4, 4).pixels(16, 0xffffffffu).b; }, false},
        {"unterminated sequence",
         [] {
             // Both the sequence and its item have undefined length and neither delimiter follows,
             // so a reader looking for the end meets the end of the file instead.
             Dicom d = Dicom::arquivo();
             d.el(0x0008, 0x0060, "CS", "CT").longo(0x0008, 0x1140, "SQ", 0xffffffffu).item();
             d.el(0x0008, 0x1150, "UI", "1.2.3");
             return d.b;
         },
         false},
        {"sequences nested 20000 deep",
         [] {
             // Each level costs 20 bytes to open and 16 to close, about 720 kB in all. A parser
             // that calls itself once per level would need 20000 nested calls, which can exhaust
             // the stack.
             Dicom d = Dicom::arquivo();
             d.el(0x0008, 0x0060, "CS", "CT");
             for (int i = 0; i < 20000; ++i)
                 d.longo(0x0008, 0x1140, "SQ", 0xffffffffu).item();
             // Closes from the innermost level outwards, the item before its sequence. The nesting
             // is complete and a whole 2 x 2 image follows, so depth is what this case tests.
             for (int i = 0; i < 20000; ++i)
                 d.fimItem().fimSequencia();
             d.imagem(2, 2).pixels(4);
             return d.b;
         },
         false},
        {"damaged meta header",
         [] {
             QByteArray b = QByteArray(128, '\0') + "DICM";
             Dicom meta;
             // el() writes OB in the short form, but explicit VR gives OB two reserved bytes and a
             // 4-byte length. A reader following that rule takes the next tag, 02 00 10 00, as the
             // length: 0x00100002, over a million bytes.
             meta.el(0x0002, 0x0001, "OB", QByteArray());
             meta.tag(0x0002, 0x0010);
             // Claims 0x7ff0 (32752) bytes of text where 7 follow.
             meta.b += QByteArray("UI") + Dicom::u16(0x7ff0) + "1.2.840";
             return b + meta.b;
         },
         false},
        {"meta header cut by the end of the file",
         [] {
             QByteArray b = QByteArray(128, '\0') + "DICM";
             Dicom d;
             // The group length promises 400 bytes of meta information, and the file ends right
             // after it, at 144 bytes.
             d.tag(0x0002, 0x0000);
             d.b += QByteArray("UL") + Dicom::u16(4) + Dicom::u32(400);
             return b + d.b;
         },
         false},
        {"slice claiming 32767 frames",
         [] { return Dicom::arquivo().imagem(64, 64, "32767").pixels(64 * 64).b; }, false},
        {"65535 x 65535 image with a few bytes",
         [] { return Dicom::arquivo().imagem(65535, 65535).pixels(64).b; }, false},
        {"element longer than the file",
         [] {
             Dicom d = Dicom::arquivo().imagem(2, 2);
             // The length lies 15 below the largest signed 32-bit number, so adding a file offset
             // to it in an int would overflow and could slip past a plain bounds check. Two bytes
             // of value follow.
             d.longo(0x0009, 0x1010, "OB", 0x7ffffff0u, "ab");
             return d.b;
         },
         false},
        {"big-endian syntax announced, little-endian data",
         [] { return Dicom::arquivo("1.2.840.10008.1.2.2").imagem(4, 4).pixels(16).b; }, false},
        {"garbage JPEG fragments",
         [] {
             Dicom d = Dicom::arquivo("1.2.840.10008.1.2.4.70").imagem(8, 8);
             // Encapsulated pixel data: an empty first item for the offset table, then one
             // fragment of 16 bytes, then the sequence delimiter. The wrapping is well formed, so
             // the failure has to come from the JPEG data itself.
             d.longo(0x7fe0, 0x0010, "OB", 0xffffffffu).item(0).item(16);
             // Starts with the JPEG start-of-image and lossless frame markers, so a check of the
             // first bytes alone would accept it. The explicit 16 matches the length given to the
             // item above.
             d.b += QByteArray("\xff\xd8\xff\xc3garbage garb", 16);
             d.fimSequencia();
             return d.b;
         },
         false},
        // A few bytes of padding after the described pixels: the described bytes are read.
        {"pixel data padded after what the header says",
         [] { return Dicom::arquivo().imagem(8, 8).pixels(65).b; }, true},
        // A tenth of a frame or more beyond: the header does not describe the pixels (Rows
        // halved would open half of each slice).
        {"pixel data twice what the header says",
         [] { return Dicom::arquivo().imagem(4, 8).pixels(64).b; }, false},
        {"pixel data a tenth of a frame longer than the header says",
         [] { return Dicom::arquivo().imagem(8, 8).pixels(64 + 7).b; }, false},
        {"pixel data shorter than the header says",
         [] { return Dicom::arquivo().imagem(4, 4).pixels(12).b; }, false},
        {"implicit syntax announced, explicit data",
         [] { return Dicom::arquivo("1.2.840.10008.1.2").imagem(4, 4).pixels(16).b; }, true},
        {"multi-frame dose file",
         [] {
             Dicom d = Dicom::arquivo("1.2.840.10008.1.2.1");
             d.el(0x0008, 0x0060, "CS", "RTDOSE").el(0x0020, 0x000e, "UI", "1.2.3.4.10");
             // Position and orientation apply to the whole grid; the place of each frame comes
             // from the offsets 0, 2.5 and 5 written further down.
             d.el(0x0020, 0x0032, "DS", "-10\\-10\\5").el(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0");
             d.el(0x0028, 0x0004, "CS", "MONOCHROME2").us(0x0028, 0x0002, 1).el(0x0028, 0x0008, "IS", "3");
             d.tag(0x0028, 0x0009);   // Frame Increment Pointer -> Grid Frame Offset Vector
             // The value of an AT element is itself a tag, written as group and then element, 4
             // bytes in total.
             d.b += QByteArray("AT") + Dicom::u16(4) + Dicom::u16(0x3004) + Dicom::u16(0x000c);
             d.us(0x0028, 0x0010, 3).us(0x0028, 0x0011, 4).el(0x0028, 0x0030, "DS", "2\\2");
             d.us(0x0028, 0x0100, 32).us(0x0028, 0x0101, 32).us(0x0028, 0x0102, 31).us(0x0028, 0x0103, 0);
             d.el(0x3004, 0x0002, "CS", "GY").el(0x3004, 0x000c, "DS", "0\\2.5\\5");
             d.el(0x3004, 0x000e, "DS", "0.001");
             QByteArray v;
             // 3 rows x 4 columns x 3 frames give 36 values, from 0 to 35000. Multiplied by the
             // scaling 0.001 the largest is 35, the upper end of the range checked after the loop.
             for (int i = 0; i < 3 * 4 * 3; ++i)
                 v += Dicom::u32(quint32(i * 1000));
             d.longo(0x7fe0, 0x0010, "OB", quint32(v.size()), v);
             return d.b;
         },
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The dose checks after the loop find their file through this rule, as
        // "multi-frame_dose_file/f.dcm". Renaming that case means changing the path there as well.
        const QString pasta = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        const QString arquivo = pasta + "/f.dcm";
        ASSERT_TRUE(gravar(arquivo, caso.bytes()));
        // The same damage is reached in two ways, as a chosen file and through a folder scan, and
        // both must give the same result.
        for (const QString& alvo : {arquivo, pasta}) {
            SCOPED_TRACE(alvo.toStdString());
            const Resultado r = sondar(alvo);
            // An ASSERT, because the exit code and texts checked below have no meaning when the
            // probe did not end by itself.
            ASSERT_TRUE(r.terminou) << "the probe crashed or hung";
            if (caso.abre) {
                EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
            } else {
                EXPECT_EQ(r.codigo, 1);
                // The file must be named even when the folder was the argument, so that the user
                // can tell which file is at fault.
                EXPECT_TRUE(r.erro.contains("f.dcm")) << r.erro.toStdString();
            }
        }
    }
    // The dose file: three frames 2.5 mm apart, values scaled by Dose Grid Scaling.
    const Resultado dose = sondar(caminho("multi-frame_dose_file/f.dcm"));
    // Four columns, three rows and three frames, each as first and last index. The 2.5 in the
    // spacing below comes from the frame offsets and not from a slice thickness, which the file
    // does not contain.
    EXPECT_EQ(valorSonda(dose.saida, "extent"), "0 3 0 2 0 2");
    EXPECT_EQ(valorSonda(dose.saida, "spacing"), "2 2 2.5");
    EXPECT_EQ(valorSonda(dose.saida, "scalar"), "float");
    EXPECT_EQ(valorSonda(dose.saida, "range"), "0 35");
}

// A file picked on its own that is no DICOM file is refused by its own name, not by the
// series beside it; the summary of a damaged file is empty, not fatal.
TEST_F(EntradasDanificadas, ArquivoQueNaoEhDicomEhRecusadoPeloProprioNome)
{
    const QString pasta = caminho("serie");
    SerieDicomTeste().escrever(pasta);
    // The folder around it holds a complete series, so falling back to the neighbours would open
    // something and return 0.
    ASSERT_TRUE(gravar(pasta + "/notes.txt", "nothing to see\n"));
    const Resultado r = sondar(pasta + "/notes.txt");
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erro.contains("notes.txt")) << r.erro.toStdString();

    const QString quebrada = caminho("quebrada");
    Dicom d = Dicom::arquivo();
    // An open sequence and item with nothing after them. Unlike the probe cases, this file is
    // parsed inside the test process by the two calls below.
    d.longo(0x0008, 0x1140, "SQ", 0xffffffffu).item();
    ASSERT_TRUE(gravar(quebrada + "/a.dcm", d.b));
    CDicomInfoPST info(quebrada);
    EXPECT_TRUE(info.lista.isEmpty());
    EXPECT_TRUE(listarSeriesDicom(quebrada, false).isEmpty());
}

TEST_F(EntradasDanificadas, GeometriaDasFatias)
{
    // Turns a list of z texts into the function that supplies each slice's position, with x and y
    // fixed at 10 and 20. A null text yields a null position, used for the slice without one. The
    // index is not checked, so fatias must equal the number of texts. The list is captured by
    // value because the returned function outlives this call.
    auto posicoes = [](std::vector<QString> zs) {
        return [zs](int z) { return zs[size_t(z)].isNull() ? QString() : QStringLiteral("10\\20\\") + zs[size_t(z)]; };
    };
    struct Caso
    {
        const char* nome;
        // Changes a default series in one respect, so that the refusal can be traced to that
        // change.
        std::function<void(SerieDicomTeste&)> preparar;
        const char* motivo;   // null: opens
    };
    // The spacing cases turn on the steps between slices: "missing slice" has 1, 1, 2, 1 and
    // "irregular steps" has 1, 1.5, 0.5. The slices 0.0005 mm apart are perfectly even, so they
    // need a rule on the minimum distance, with its own message.
    const std::vector<Caso> casos = {
        {"missing slice", [&](SerieDicomTeste& s) { s.fatias = 5; s.posicao = posicoes({"0", "1", "2", "4", "5"}); },
         "not evenly spaced"},
        {"irregular steps", [&](SerieDicomTeste& s) { s.fatias = 4; s.posicao = posicoes({"0", "1", "2.5", "3"}); },
         "not evenly spaced"},
        {"duplicate positions", [&](SerieDicomTeste& s) { s.fatias = 4; s.posicao = posicoes({"0", "1", "1", "2"}); },
         "same slice position"},
        {"a slice without position",
         [&](SerieDicomTeste& s) { s.fatias = 3; s.posicao = posicoes({"0", QString(), "2"}); }, "no Image Position"},
        {"NaN position", [&](SerieDicomTeste& s) { s.fatias = 3; s.posicao = posicoes({"0", "nan", "2"}); },
         "invalid Image Position"},
        {"absurd position", [&](SerieDicomTeste& s) { s.fatias = 3; s.posicao = posicoes({"0", "1e30", "2"}); },
         "invalid Image Position"},
        {"zero spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "0\\0.5"; }, "invalid Pixel Spacing"},
        {"negative spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "-0.5\\0.5"; }, "invalid Pixel Spacing"},
        {"NaN spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "nan\\0.5"; }, "invalid Pixel Spacing"},
        {"infinite spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "inf\\0.5"; }, "invalid Pixel Spacing"},
        {"tiny spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "1e-30\\1e-30"; }, "invalid Pixel Spacing"},
        {"huge spacing", [](SerieDicomTeste& s) { s.espacamentoTexto = "1e30\\0.5"; }, "invalid Pixel Spacing"},
        {"slices a micrometre apart",
         [&](SerieDicomTeste& s) { s.fatias = 3; s.posicao = posicoes({"0", "0.0005", "0.001"}); }, "too close"},
        {"NaN orientation", [](SerieDicomTeste& s) { s.orientacao = "nan\\0\\0\\0\\1\\0"; }, "invalid Image Orientation"},
        {"NaN slope", [](SerieDicomTeste& s) { s.inclinacao = "nan"; }, "invalid Rescale Slope"},
        {"zero slope", [](SerieDicomTeste& s) { s.inclinacao = "0"; }, "invalid Rescale Slope"},
        {"absurd slope", [](SerieDicomTeste& s) { s.inclinacao = "1e-300"; }, "invalid Rescale Slope"},
        {"positions jittered within tolerance",
         [&](SerieDicomTeste& s) { s.fatias = 4; s.posicao = posicoes({"0", "1.004", "2", "3"}); }, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SerieDicomTeste s;
        caso.preparar(s);
        const QString pasta = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        // Checks that one file per slice was written, so that a refusal cannot come from a series
        // that is short by accident.
        ASSERT_EQ(s.escrever(pasta).size(), s.fatias);
        novoControle();
        const bool abriu = abrir(pasta);
        if (!caso.motivo) {
            // The jittered steps are 1.004, 0.996 and 1. Taken over the whole stack the step is 3
            // / 3 = 1, whereas the first two positions alone would give 1.004 and fail the exact
            // comparison below.
            ASSERT_TRUE(abriu) << controle->erroLeitura.toStdString();
            // The step comes from all positions, not from the first two.
            EXPECT_DOUBLE_EQ(controle->imagem->GetSpacing()[2], 1.0);
            continue;
        }
        EXPECT_FALSE(abriu);
        EXPECT_TRUE(controle->erroLeitura.contains(QLatin1String(caso.motivo))) << controle->erroLeitura.toStdString();
        // The message has to say where as well as why: the folder appears beside the reason.
        EXPECT_TRUE(controle->erroLeitura.contains(pasta)) << controle->erroLeitura.toStdString();
    }
}

TEST_F(EntradasDanificadas, ValoresGuardamOTipoQuandoAFaixaCabe)
{
    struct Caso
    {
        const char* nome;
        bool comSinal;
        const char* inclinacao;
        const char* intercepto;
        int maximo;   // largest stored value
        int tipo;
    };
    // The smallest stored value is 1, so an intercept of -1024 gives -1023 to 2976, which fits a
    // short, or -1023 to 58976, which fits neither 16-bit type and needs int. Unrescaled 60000
    // fits unsigned short. Slope 2 reaches 3000 x 2 - 10 = 5990, still a short. Slope 0.5 produces
    // halves, so it needs float.
    const Caso casos[] = {
        {"unsigned with negative intercept", false, "1", "-1024", 4000, VTK_SHORT},
        {"unsigned, rescaled range beyond 16 bits", false, "1", "-1024", 60000, VTK_INT},
        {"unsigned without rescale", false, "1", "0", 60000, VTK_UNSIGNED_SHORT},
        {"signed, slope 2", true, "2", "-10", 3000, VTK_SHORT},
        {"fractional slope", true, "0.5", "0", 3000, VTK_FLOAT},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SerieDicomTeste s;
        s.comSinal = caso.comSinal;
        s.inclinacao = caso.inclinacao;
        s.intercepto = caso.intercepto;
        const int maximo = caso.maximo;
        // The largest value sits in a single voxel, at the origin of the first slice. A type
        // chosen from the other voxels or slices would be too narrow for it. Elsewhere the value
        // encodes its own coordinates.
        s.gerador = [maximo](int x, int y, int z) { return (x + y + z) == 0 ? maximo : x * 10 + y + z * 100; };
        const QString pasta = caminho(QString::fromLatin1(caso.nome).replace(' ', '_').replace(',', '_'));
        s.escrever(pasta);
        novoControle();
        ASSERT_TRUE(abrir(pasta)) << controle->erroLeitura.toStdString();
        vtkImageData* v = controle->imagem;
        EXPECT_EQ(v->GetScalarType(), caso.tipo);
        const double a = QString(caso.inclinacao).toDouble(), b = QString(caso.intercepto).toDouble();
        // Stored (0, 0, 0) is the last row of the highest slice.
        EXPECT_DOUBLE_EQ(v->GetScalarComponentAsDouble(0, 3, 2, 0), maximo * a + b);
        // Stored (1, 0, 0) holds 10, so slope 2 and intercept -10 give 10. This checks an ordinary
        // value beside the extreme one.
        EXPECT_DOUBLE_EQ(v->GetScalarComponentAsDouble(1, 3, 2, 0), 10 * a + b);
    }
}

TEST_F(EntradasDanificadas, ArquivoBigEndianDaOsMesmosValores)
{
    if (QStandardPaths::findExecutable("dcmconv").isEmpty())
        GTEST_SKIP() << "dcmconv (dcmtk) is not installed";
    SerieDicomTeste s;
    s.fatias = 1;
    const QStringList a = s.escrever(caminho("le"));
    QDir().mkpath(caminho("be"));
    ASSERT_EQ(QProcess::execute("dcmconv", {"+tb", a[0], caminho("be/s.dcm")}), 0);
    // Makes sure the converted file really is big-endian; otherwise the comparison below would
    // match without testing any byte swapping.
    ASSERT_TRUE(CCabecalhoDicom::obter(caminho("be/s.dcm"))->bigEndian);
    // The answer has to be in place before abrir, and it is given again before the second opening.
    perguntador.responder(QMessageBox::No);
    ASSERT_TRUE(abrir(a[0]));
    // A deep copy has its own voxels, so the little-endian values stay available after
    // novoControle() and the second opening.
    auto le = vtkSmartPointer<vtkImageData>::New();
    le->DeepCopy(controle->imagem);
    novoControle();
    perguntador.responder(QMessageBox::No);
    ASSERT_TRUE(abrir(caminho("be/s.dcm"))) << controle->erroLeitura.toStdString();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(controle->imagem->GetScalarComponentAsDouble(x, y, 0, 0), le->GetScalarComponentAsDouble(x, y, 0, 0));
}

// A gantry-tilted series: slice positions drift along the image's columns. Converted (the
// classification asks for it), the stack is resampled so that two marked points keep
// their distance in space; without conversion it is refused, never opened sheared.
TEST_F(EntradasDanificadas, SerieInclinadaAbreComAGeometriaCorreta)
{
    SerieDicomTeste s;
    s.colunas = 6;
    s.linhas = 8;
    s.fatias = 5;
    s.espacamentoLinha = s.espacamentoColuna = 0.5;
    // Agrees with the drift set below: 0.5 mm along the columns for each 1 mm of height is
    // atan(0.5), about 26.57 degrees.
    s.inclinacaoGantry = "26.57";
    // Each slice 1 mm higher and 0.5 mm further along the columns (one row).
    s.posicao = [](int z) { return QStringLiteral("10\\%1\\%2").arg(20 + 0.5 * z).arg(30 + z); };
    // Marks at (x 2, row 3) of slice 1 and (x 4, row 1) of slice 3: the same row in space,
    // world (11, 22, 31) and (12, 22, 33).
    s.gerador = [](int x, int y, int z) { return (z == 1 && x == 2 && y == 3) || (z == 3 && x == 4 && y == 1) ? 1000 : 0; };
    const QString pasta = caminho("inclinada");
    s.escrever(pasta);
    EXPECT_TRUE(classificarPastaDicom(pasta).contains("gantry"));

    ASSERT_TRUE(abrir(pasta)) << controle->erroLeitura.toStdString();
    vtkImageData* v = controle->imagem;
    int e[6];
    v->GetExtent(e);
    EXPECT_EQ(e[1], 5);
    EXPECT_EQ(e[3], 7 + 4);   // four more rows cover the drift of four slices (one row each)
    EXPECT_EQ(e[5], 4);
    // Collects every voxel above half the mark's value of 1000. The drift is exactly one row per
    // slice, so each mark should land on one voxel of the new grid; a mark smeared over two strong
    // voxels, or weakened to half, breaks the count of 2.
    std::vector<std::array<double, 3>> marcas;
    for (int z = e[4]; z <= e[5]; ++z)
        for (int y = e[2]; y <= e[3]; ++y)
            for (int x = e[0]; x <= e[1]; ++x)
                if (v->GetScalarComponentAsDouble(x, y, z, 0) > 500)
                    marcas.push_back({x * v->GetSpacing()[0], y * v->GetSpacing()[1], z * v->GetSpacing()[2]});
    ASSERT_EQ(marcas.size(), 2u);
    // Columns 2 and 4 at 0.5 mm are 1 mm apart, and slices 1 and 3 are 2 mm apart. The marks were
    // stored in rows 3 and 1 but share y = 22 in space (20.5 + 1.5 and 21.5 + 0.5), so a stack
    // left sheared fails the check on the second coordinate.
    EXPECT_NEAR(std::fabs(marcas[0][0] - marcas[1][0]), 1.0, 1e-6);
    EXPECT_NEAR(marcas[0][1], marcas[1][1], 1e-6);
    EXPECT_NEAR(std::fabs(marcas[0][2] - marcas[1][2]), 2.0, 1e-6);

    // "Fast mode" chosen in the box: no conversion, so the sheared stack is refused.
    CParametros::getInstancia()->gravarValor("abrirAvancado", "S", false);
    novoControle();
    perguntador.responder(0);
    EXPECT_FALSE(abrir(pasta));
    EXPECT_TRUE(controle->erroLeitura.contains("sheared")) << controle->erroLeitura.toStdString();
}

TEST_F(EntradasDanificadas, CadaCabecalhoEhLidoUmaVez)
{
    SerieDicomTeste s;
    s.fatias = 6;
    const QString pasta = caminho("uma_vez");
    const QStringList arquivos = s.escrever(pasta);
    ASSERT_EQ(arquivos.size(), 6);
    // Empties the cache, so that headers kept from earlier reads cannot lower the count.
    CCabecalhoDicom::esquecerTodos();
    // The counter keeps running between openings, so the test compares differences and not
    // absolute values.
    const long antes = CCabecalhoDicom::leituras();
    CDicomInfoPST resumo(pasta);
    ASSERT_TRUE(abrir(pasta));
    EXPECT_FALSE(resumo.lista.isEmpty());
    // The folder summary and the opening both need all six headers. A total of 6 instead of 12
    // shows that the second use took them from the cache.
    EXPECT_EQ(CCabecalhoDicom::leituras() - antes, 6);

    // Parsed ahead (as the program does for the folder it starts with), the opening finds
    // every header in the cache; a file given in place of a folder is not parsed ahead.
    CCabecalhoDicom::esquecerTodos();
    const long antesPrevia = CCabecalhoDicom::leituras();
    // esperar() is called on the temporary itself, so the wait is over before the counter is read
    // on the next line.
    PreLeituraCabecalhosDicom(arquivos.first()).esperar();
    EXPECT_EQ(CCabecalhoDicom::leituras(), antesPrevia);
    PreLeituraCabecalhosDicom(pasta).esperar();
    EXPECT_EQ(CCabecalhoDicom::leituras() - antesPrevia, 6);
    ASSERT_TRUE(abrir(pasta));
    // Still 6 after the opening, so the opening parsed nothing beyond what was read ahead.
    EXPECT_EQ(CCabecalhoDicom::leituras() - antesPrevia, 6);
}

TEST_F(EntradasDanificadas, MetaImageIncompletaOuAbsurdaEhRecusada)
{
    // ElementDataFile is left out because it must be the last header line: with LOCAL the voxels
    // start right after it. Cases append their extra lines first and that one last. Those that
    // need another DimSize or type write the whole header themselves, so no key appears twice.
    const QByteArray cabecalho = "ObjectType = Image\nNDims = 3\nDimSize = 4 3 2\nElementType = MET_SHORT\n";
    QByteArray voxels;
    // 4 x 3 x 2 voxels of 2 bytes make 48 bytes, and each voxel holds its own index.
    for (int i = 0; i < 24; ++i)
        voxels += Dicom::u16(quint16(i));
    const QByteArray comprimido = qCompress(voxels).mid(4);   // the zlib stream without Qt's size prefix
    struct Caso
    {
        const char* nome;
        QByteArray conteudo;
        // Runs after the header file is written and prepares the separate data file; null when the
        // case needs none.
        std::function<void(const QString& pasta)> extra;
        const char* motivo;   // null: opens
    };
    const std::vector<Caso> casos = {
        {"whole", cabecalho + "ElementDataFile = LOCAL\n" + voxels, nullptr, nullptr},
        {"compressed", cabecalho + "CompressedData = True\nCompressedDataSize = " + QByteArray::number(comprimido.size())
                           + "\nElementDataFile = LOCAL\n" + comprimido,
         nullptr, nullptr},
        {"compressed without its size", cabecalho + "CompressedData = True\nElementDataFile = LOCAL\n" + comprimido, nullptr,
         "without CompressedDataSize"},
        {"cut", cabecalho + "ElementDataFile = LOCAL\n" + voxels.left(20), nullptr, "20 of the 48 bytes"},
        {"compressed and cut", cabecalho + "CompressedData = True\nCompressedDataSize = " + QByteArray::number(comprimido.size())
                                   + "\nElementDataFile = LOCAL\n" + comprimido.left(comprimido.size() / 2),
         nullptr, "compressed data"},
        {"compressed garbage", cabecalho + "CompressedData = True\nCompressedDataSize = 40\nElementDataFile = LOCAL\n" + QByteArray(40, 'x'), nullptr,
         "compressed data"},
        {"negative size", "NDims = 3\nDimSize = -4 3 2\nElementType = MET_SHORT\nElementDataFile = LOCAL\n" + voxels,
         nullptr, "invalid DimSize"},
        {"huge size", "NDims = 3\nDimSize = 100000 100000 100000\nElementType = MET_SHORT\nElementDataFile = LOCAL\n" + voxels,
         nullptr, "free memory"},
        {"unknown element type", "NDims = 3\nDimSize = 4 3 2\nElementType = MET_FOO\nElementDataFile = LOCAL\n" + voxels,
         nullptr, "unsupported element type MET_FOO"},
        {"zero spacing", cabecalho + "ElementSpacing = 0 1 1\nElementDataFile = LOCAL\n" + voxels, nullptr,
         "invalid ElementSpacing"},
        {"missing data file", cabecalho + "ElementDataFile = dados.raw\n", nullptr, "is missing"},
        {"empty data file", cabecalho + "ElementDataFile = dados.raw\n",
         [](const QString& p) { gravar(p + "/dados.raw", QByteArray()); }, "holds no data"},
        {"data file is a folder", cabecalho + "ElementDataFile = dados.raw\n",
         [](const QString& p) { QDir().mkpath(p + "/dados.raw"); }, "is not a file"},
        {"data file", cabecalho + "ElementDataFile = dados.raw\n",
         [voxels](const QString& p) { gravar(p + "/dados.raw", voxels); }, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        const QString arquivo = pasta + "/volume.dvux";
        ASSERT_TRUE(gravar(arquivo, caso.conteudo));
        // An empty std::function tests false, and calling one would throw.
        if (caso.extra)
            caso.extra(pasta);
        novoControle();
        const bool abriu = abrir(arquivo);
        if (!caso.motivo) {
            ASSERT_TRUE(abriu) << controle->erroLeitura.toStdString();
            // The last voxel has index 3 + 2 x 4 + 1 x 12 = 23, so this value is right only if the
            // data were read to the end with the right row and slice sizes.
            EXPECT_EQ(controle->imagem->GetScalarComponentAsDouble(3, 2, 1, 0), 23.0);
            continue;
        }
        EXPECT_FALSE(abriu);
        EXPECT_TRUE(controle->erroLeitura.contains(QLatin1String(caso.motivo))) << controle->erroLeitura.toStdString();
        // The header file is named even when the fault lies in dados.raw, because it is the file
        // the user chose.
        EXPECT_TRUE(controle->erroLeitura.contains(arquivo)) << controle->erroLeitura.toStdString();
    }
}

TEST_F(EntradasDanificadas, XmlENrrdComTamanhosAbsurdosSaoRecusados)
{
    // A VTK XML image whose extent claims 10^15 voxels.
    auto pequena = vtkSmartPointer<vtkImageData>::New();
    pequena->SetDimensions(3, 3, 3);
    pequena->AllocateScalars(VTK_SHORT, 1);
    auto w = vtkSmartPointer<vtkXMLImageDataWriter>::New();
    w->SetInputData(pequena);
    // ASCII mode keeps the file plain text, so the extent can be replaced without disturbing
    // binary data.
    w->SetDataModeToAscii();
    const QString xml = caminho("x.dfx");
    w->SetFileName(QFile::encodeName(xml).constData());
    ASSERT_EQ(w->Write(), 1);
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    // The file has to be closed before gravar() writes the same path again.
    f.close();
    // Three points per axis are written as "0 2"; the new text claims 100000 per axis. Were the
    // searched text absent, the file would stay valid and open, and the check below would fail
    // rather than pass unnoticed.
    texto.replace("WholeExtent=\"0 2 0 2 0 2\"", "WholeExtent=\"0 99999 0 99999 0 99999\"");
    ASSERT_TRUE(gravar(xml, texto));
    EXPECT_FALSE(abrir(xml));
    EXPECT_TRUE(controle->erroLeitura.contains("free memory")) << controle->erroLeitura.toStdString();

    struct Caso
    {
        const char* nome;
        QByteArray conteudo;
        const char* motivo;
    };
    // 24 bytes are exactly 2 x 2 x 3 shorts, so the data of the "long line" case are complete and
    // its comment line is the only thing wrong. For "cut data" the header asks for 2 x 2 x 30 x 2
    // = 240 bytes.
    const QByteArray dados(24, '\0');
    const Caso casos[] = {
        {"long line", "NRRD0004\n# " + QByteArray(200000, 'a') + "\ntype: short\ndimension: 3\nsizes: 2 2 3\nencoding: raw\n\n" + dados,
         "longer than"},
        {"huge sizes", "NRRD0004\ntype: short\ndimension: 3\nsizes: 100000 100000 100000\nencoding: raw\n\n" + dados,
         "free memory"},
        {"cut data", "NRRD0004\ntype: short\ndimension: 3\nsizes: 2 2 30\nencoding: raw\n\n" + dados, "24 of the 240 bytes"},
        {"negative size", "NRRD0004\ntype: short\ndimension: 3\nsizes: 2 -2 3\nencoding: raw\n\n" + dados, "invalid sizes"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = caminho(QString::fromLatin1(caso.nome).replace(' ', '_') + ".nrrd");
        ASSERT_TRUE(gravar(arquivo, caso.conteudo));
        novoControle();
        EXPECT_FALSE(abrir(arquivo, 6));
        EXPECT_TRUE(controle->erroLeitura.contains(QLatin1String(caso.motivo))) << controle->erroLeitura.toStdString();
    }
}

TEST_F(EntradasDanificadas, SeriesTiffEBmpConferemCadaArquivo)
{
    // Writes one 8-bit slice, always 4 rows high, with the width as the one thing that varies, so
    // two calls can produce slices that do not match.
    auto escreverTiff = [](const QString& arquivo, int largura) {
        auto img = vtkSmartPointer<vtkImageData>::New();
        img->SetDimensions(largura, 4, 1);
        img->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        auto* p = static_cast<unsigned char*>(img->GetScalarPointer());
        for (int i = 0; i < largura * 4; ++i)
            p[i] = static_cast<unsigned char>(i);
        auto w = vtkSmartPointer<vtkTIFFWriter>::New();
        w->SetInputData(img);
        w->SetFileName(QFile::encodeName(arquivo).constData());
        w->Write();
    };
    // ".tiff" files are found.
    const QString tiff = caminho("tiff");
    // The TIFF writer does not create folders, so the folder must exist before the first slice is
    // written.
    QDir().mkpath(tiff);
    for (int i = 0; i < 3; ++i)
        escreverTiff(tiff + QStringLiteral("/s%1.tiff").arg(i), 5);
    ASSERT_TRUE(abrir(tiff + "/s0.tiff", 1)) << controle->erroLeitura.toStdString();
    int e[6];
    controle->imagem->GetExtent(e);
    // One file was passed to abrir; a last index of 2 shows that the other two in the folder were
    // taken as slices as well.
    EXPECT_EQ(e[5], 2);

    struct Caso
    {
        const char* nome;
        std::function<void(const QString&)> preparar;
        const char* motivo;
        // Passed to abrir and also used to choose the extension of the first file: 1 for TIFF, 2
        // for BMP.
        int tipo;
    };
    const std::vector<Caso> casos = {
        {"garbage slice",
         [&](const QString& p) {
             // The opened file and the next one are good, so the damage is met only if every slice
             // is examined. The third begins with a valid little-endian TIFF signature, but its
             // directory offset is the text "garb", far beyond its 40 bytes. The explicit length
             // keeps the NUL inside the literal.
             escreverTiff(p + "/a.tif", 5);
             escreverTiff(p + "/b.tif", 5);
             gravar(p + "/c.tif", QByteArray("II*\0garbage that is not a TIFF directory", 40));
         },
         "c.tif", 1},
        {"slice of another size",
         [&](const QString& p) {
             // The odd width is in the middle slice, so comparing just the first and last files
             // would miss it.
             escreverTiff(p + "/a.tif", 5);
             escreverTiff(p + "/b.tif", 7);
             escreverTiff(p + "/c.tif", 5);
         },
         "does not match", 1},
        {"BMP of negative width",
         [](const QString& p) {
             // The pixels start at 54, after a 14-byte file header and a 40-byte information
             // header, and 16 bytes of pixels follow.
             QByteArray h = "BM" + Dicom::u32(54 + 16) + Dicom::u32(0) + Dicom::u32(54) + Dicom::u32(40);
             // A width of -4 is stored as 0xfffffffc, which read as unsigned would be over four
             // thousand million columns. The other fields are ordinary: height 4, one plane, 8
             // bits, no compression.
             h += Dicom::u32(quint32(-4)) + Dicom::u32(4) + Dicom::u16(1) + Dicom::u16(8) + Dicom::u32(0);
             // The 20 zero bytes complete the 40-byte information header, of which 20 are written
             // above.
             h += QByteArray(20, '\0') + QByteArray(16, '\1');
             gravar(p + "/a.bmp", h);
             gravar(p + "/b.bmp", h);
         },
         "invalid BMP size", 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = caminho(QString::fromLatin1(caso.nome).replace(' ', '_'));
        QDir().mkpath(pasta);
        caso.preparar(pasta);
        novoControle();
        EXPECT_FALSE(abrir(pasta + (caso.tipo == 1 ? "/a.tif" : "/a.bmp"), caso.tipo));
        EXPECT_TRUE(controle->erroLeitura.contains(QLatin1String(caso.motivo))) << controle->erroLeitura.toStdString();
    }
}

TEST_F(EntradasDanificadas, NomesEmLatin1Abrem)
{
    // Names as a Windows machine writes them: Latin-1 bytes, not UTF-8.
    const QString pasta = caminho(QFile::decodeName(QByteArray("s\xe9rie_Jo\xe3o")));
    SerieDicomTeste s;
    s.prefixo = QFile::decodeName(QByteArray("f\xe1tia"));
    ASSERT_EQ(s.escrever(pasta).size(), 3);
    // The folder is listed with readdir because it returns the raw bytes of each name, while Qt
    // would hand back decoded text. In Latin-1 the accented e is the single byte e9; in UTF-8 it
    // would be two.
    bool latin1 = false;
    if (DIR* d = ::opendir(QFile::encodeName(caminho("")).constData())) {
        while (dirent* e = ::readdir(d))
            latin1 = latin1 || QByteArray(e->d_name) == QByteArray("s\xe9rie_Jo\xe3o");
        ::closedir(d);
    }
    // Without this check the test could pass on names that had been converted to UTF-8 on the way
    // to the disk.
    ASSERT_TRUE(latin1) << "the folder's name on disk is not Latin-1";
    ASSERT_TRUE(abrir(pasta)) << controle->erroLeitura.toStdString();
    int e[6];
    controle->imagem->GetExtent(e);
    EXPECT_EQ(e[5], 2);
    // The probe, another process, gets the name as bytes too.
    const Resultado r = sondar(pasta);
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
}

// A series of grey slices with one colour slice under the same Series Instance UID: read as
// one volume, the colour picture would pass for a slice. The open is refused naming it.
TEST_F(EntradasDanificadas, ColourSliceAmongGreySlicesIsNamed)
{
    // Builds one 4 x 4 slice at height z. Grey and colour slices share the series UID, size,
    // spacing and orientation, so just the pixel format tells them apart.
    auto fatia = [](int z, bool rgb) {
        Dicom d = Dicom::arquivo();
        d.el(0x0008, 0x0060, "CS", "CT").el(0x0020, 0x000e, "UI", "1.2.3.4.11");
        d.el(0x0020, 0x0013, "IS", QByteArray::number(z + 1));
        d.el(0x0020, 0x0032, "DS", "0\\0\\" + QByteArray::number(z));
        d.el(0x0020, 0x0037, "DS", "1\\0\\0\\0\\1\\0");
        d.us(0x0028, 0x0002, rgb ? 3 : 1).el(0x0028, 0x0004, "CS", rgb ? "RGB" : "MONOCHROME2");
        // Planar Configuration is written for the colour slice alone; 0 means the samples are
        // interleaved pixel by pixel.
        if (rgb)
            d.us(0x0028, 0x0006, 0);
        d.us(0x0028, 0x0010, 4).us(0x0028, 0x0011, 4).el(0x0028, 0x0030, "DS", "0.5\\0.5");
        d.us(0x0028, 0x0100, 8).us(0x0028, 0x0101, 8).us(0x0028, 0x0102, 7).us(0x0028, 0x0103, 0);
        // 16 bytes for a grey slice and 48 for a colour one, filled with 40 + 10z, so the data
        // length agrees with the header in both.
        const QByteArray v(16 * (rgb ? 3 : 1), char(40 + z * 10));
        d.longo(0x7fe0, 0x0010, "OB", quint32(v.size()), v);
        return d.b;
    };
    const QString pasta = caminho("cor_entre_cinzas");
    for (int z = 0; z < 4; ++z)
        ASSERT_TRUE(gravar(pasta + QString("/s%1.dcm").arg(z), fatia(z, z == 2)));
    const Resultado r = sondar(pasta);
    ASSERT_TRUE(r.terminou);
    EXPECT_EQ(r.codigo, 1) << r.saida.toStdString();
    EXPECT_TRUE(r.erro.contains("s2.dcm")) << r.erro.toStdString();
    // The grey slices alone open.
    QFile::remove(pasta + "/s2.dcm");
    // The colour slice is replaced, not merely removed: positions 0, 1 and 3 alone would leave a
    // gap, and the series could be refused for uneven spacing instead.
    ASSERT_TRUE(gravar(pasta + "/s2.dcm", fatia(2, false)));
    const Resultado cinza = sondar(pasta);
    EXPECT_EQ(cinza.codigo, 0) << cinza.erro.toStdString();
}
