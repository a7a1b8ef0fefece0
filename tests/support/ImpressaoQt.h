// How GoogleTest prints the Qt values the tests compare, when an assertion fails: a string
// as its text (not as a list of character codes), bytes as an escaped literal, a variant by
// its type and value, points, sizes and rectangles by their coordinates, a long byte array by
// its size, its hash and its ends (an archive's 10 KB help nobody), and a C string compared
// with a Qt string as its text (GoogleTest prints it as an address otherwise). The test build
// includes this header first in every test source, so that each comparison of a type prints
// the same way throughout a test program.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDateTime>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <gtest/gtest-printers.h>
#include <ostream>

namespace impressao_qt {

inline void citar(const QByteArray& bytes, std::ostream* os)
{
    static const char hex[] = "0123456789abcdef";
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (c == '\n')
            *os << "\\n";
        else if (c == '\r')
            *os << "\\r";
        else if (c == '\t')
            *os << "\\t";
        else if (u < 0x20 || u == 0x7f)
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        else
            *os << c;   // UTF-8 passes as it is
    }
    *os << '"';
}

} // namespace impressao_qt

inline void PrintTo(const QString& s, std::ostream* os)
{
    if (s.isNull()) {
        *os << "QString()";
        return;
    }
    impressao_qt::citar(s.toUtf8(), os);
}

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << "QByteArray(" << b.size() << " bytes";
    // A long body is told by its hash (two that differ differ there) and shown by its ends.
    if (b.size() > 512) {
        *os << ", SHA-1 " << QCryptographicHash::hash(b, QCryptographicHash::Sha1).toHex().left(16).constData() << ") ";
        impressao_qt::citar(b.left(96), os);
        *os << " ... ";
        impressao_qt::citar(b.right(32), os);
    } else {
        *os << ") ";
        impressao_qt::citar(b, os);
    }
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < l.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(l[i], os);
    }
    *os << '}';
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (!v.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << v.typeName() << ", ";
    if (v.canConvert<QStringList>() && v.type() == QVariant::StringList)
        PrintTo(v.toStringList(), os);
    else if (v.type() == QVariant::ByteArray)
        PrintTo(v.toByteArray(), os);
    else if (v.canConvert<QString>())
        PrintTo(v.toString(), os);
    else
        *os << "?";
    *os << ')';
}

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "QPoint(" << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << "QPointF(" << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << "QSize(" << s.width() << "x" << s.height() << ')'; }
inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << "QSizeF(" << s.width() << "x" << s.height() << ')'; }

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ')';
}

inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "QRectF(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ')';
}

inline void PrintTo(const QColor& c, std::ostream* os)
{
    if (!c.isValid()) {
        *os << "QColor()";
        return;
    }
    *os << "QColor(" << c.name(QColor::HexArgb).toStdString() << ')';
}

inline void PrintTo(const QUrl& u, std::ostream* os)
{
    *os << "QUrl(";
    impressao_qt::citar(u.toEncoded(), os);
    *os << ')';
}

inline void PrintTo(const QDate& d, std::ostream* os) { *os << "QDate(" << d.toString(Qt::ISODate).toStdString() << ')'; }
inline void PrintTo(const QTime& t, std::ostream* os) { *os << "QTime(" << t.toString(Qt::ISODateWithMs).toStdString() << ')'; }

inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << "QDateTime(" << t.toString(Qt::ISODateWithMs).toStdString() << ')';
}

// A C string literal compared with a Qt string or byte array (EXPECT_EQ(nome, "Ana")): its text.
namespace testing::internal {
#define TAVUKO_C_STRING_COMO_TEXTO(CharType, QtType)                                     \
    template <>                                                                         \
    class FormatForComparison<CharType*, QtType>                                        \
    {                                                                                   \
    public:                                                                             \
        static ::std::string Format(CharType* value) { return ::testing::PrintToString(value); } \
    }
TAVUKO_C_STRING_COMO_TEXTO(char, QString);
TAVUKO_C_STRING_COMO_TEXTO(const char, QString);
TAVUKO_C_STRING_COMO_TEXTO(char, QByteArray);
TAVUKO_C_STRING_COMO_TEXTO(const char, QByteArray);
#undef TAVUKO_C_STRING_COMO_TEXTO
} // namespace testing::internal
