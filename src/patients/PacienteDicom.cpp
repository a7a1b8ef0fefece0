#include "PacienteDicom.h"

#include "CCabecalhoDicom.h"
#include "CPaciente.h"

#include <QDate>

bool lerPacienteDicom(const QString& arquivo, CPaciente* paciente)
{
    CCabecalhoDicom cabecalho;
    if (!cabecalho.ler(arquivo) || !cabecalho.valido)
        return false;
    const bool utf8 = cabecalho.texto(0x0008, 0x0005).contains("ISO_IR 192");
    auto texto = [&](quint16 grupo, quint16 elemento) {
        const QByteArray bruto = cabecalho.texto(grupo, elemento);
        return utf8 ? QString::fromUtf8(bruto).toLatin1() : bruto;
    };
    auto data = [&](quint16 grupo, quint16 elemento) {
        return QDate::fromString(QString::fromLatin1(cabecalho.texto(grupo, elemento)).trimmed(),
                                 QStringLiteral("yyyyMMdd"));
    };
    paciente->nome = texto(0x0010, 0x0010);
    bool ok = false;
    const int id = QString::fromLatin1(cabecalho.texto(0x0010, 0x0020)).trimmed().toInt(&ok);
    paciente->id = ok ? id : 0;
    paciente->dataNasc = data(0x0010, 0x0030);
    paciente->sexo = cabecalho.texto(0x0010, 0x0040).startsWith('F') ? 'F' : 'M';
    paciente->dataAtend = data(0x0008, 0x0020);
    paciente->indicacao = texto(0x0008, 0x0090);
    if (paciente->indicacao.isEmpty())
        paciente->indicacao = texto(0x0010, 0x4000);
    return true;
}
