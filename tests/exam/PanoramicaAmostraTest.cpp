// The panoramic of the sample study against a curved reformat computed here from the DICOM
// series itself: the developer probe makes the arch, the panoramic and the middle
// cross-section through the program's panoramic views manager; this test reads the series
// with GDCM, walks its own polyline through the same arch points and samples the slices
// trilinearly. The two pictures must agree (correlation) at two heights: through the roots
// of the upper teeth and through the maxilla above them.
#include "CaminhosTeste.h"
#include "ExameTeste.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <gdcmImage.h>
#include <gdcmImageReader.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

QString fazerAmostra(const QString& base);   // ExportacaoDicomTest.cpp

namespace
{
// The upper teeth of the sample (world mm as the program places the volume): the arch's
// middle and half width across, the height of its ends (the molars) and how far forward
// the incisors lie. The series ends below the crowns (height 160.5, heights growing
// downwards): the roots lie at 147, the maxilla above them at 130.
constexpr double ARCO_CX = 124.4, ARCO_LARGURA = 28.7, ARCO_YFUNDO = 169.4, ARCO_PROFUNDIDADE = 33.5;
constexpr double Z_RAIZES = 147.0, Z_MAXILA = 130.0;

// The series as the program presents it: x along the columns, y from the last row up, z
// from the highest slice position down (the first slice is the head's top), each at its
// spacing from the origin the probe prints.
struct Serie
{
    int nx = 0, ny = 0, nz = 0;
    double esp[3] = {1, 1, 1};
    double origem[3] = {0, 0, 0};
    std::vector<float> v;

    bool ler(const QString& pasta)
    {
        struct Fatia
        {
            double z;
            std::vector<float> valores;
        };
        std::vector<Fatia> fatias;
        for (const QString& nome : QDir(pasta).entryList({"*.dcm"}, QDir::Files)) {
            gdcm::ImageReader r;
            r.SetFileName(QFile::encodeName(pasta + '/' + nome).constData());
            if (!r.Read())
                return false;
            const gdcm::Image& img = r.GetImage();
            const unsigned* d = img.GetDimensions();
            nx = int(d[0]);
            ny = int(d[1]);
            esp[0] = img.GetSpacing()[0];
            esp[1] = img.GetSpacing()[1];
            std::vector<char> bruto(img.GetBufferLength());
            if (!img.GetBuffer(bruto.data()))
                return false;
            Fatia f;
            f.z = img.GetOrigin()[2];
            f.valores.resize(size_t(nx) * ny);
            const bool comSinal = img.GetPixelFormat().GetPixelRepresentation() == 1;
            for (int linha = 0; linha < ny; ++linha)
                for (int c = 0; c < nx; ++c) {
                    const size_t k = size_t(linha) * nx + c;
                    const double bruta = comSinal ? double(reinterpret_cast<const int16_t*>(bruto.data())[k])
                                                  : double(reinterpret_cast<const uint16_t*>(bruto.data())[k]);
                    f.valores[size_t(ny - 1 - linha) * nx + c] = float(bruta * img.GetSlope() + img.GetIntercept());
                }
            fatias.push_back(std::move(f));
        }
        if (fatias.size() < 2)
            return false;
        std::sort(fatias.begin(), fatias.end(), [](const Fatia& a, const Fatia& b) { return a.z > b.z; });
        nz = int(fatias.size());
        esp[2] = (fatias.front().z - fatias.back().z) / (nz - 1);
        for (const Fatia& f : fatias)
            v.insert(v.end(), f.valores.begin(), f.valores.end());
        return true;
    }

    // Trilinear at a world point; 0 outside.
    double em(double x, double y, double z) const
    {
        const double p[3] = {(x - origem[0]) / esp[0], (y - origem[1]) / esp[1], (z - origem[2]) / esp[2]};
        const int n[3] = {nx, ny, nz};
        int i0[3];
        double f[3];
        for (int a = 0; a < 3; ++a) {
            if (p[a] < 0 || p[a] > n[a] - 1)
                return ar();   // outside the series: air, its darkest value
            i0[a] = std::min(int(std::floor(p[a])), n[a] - 2);
            f[a] = p[a] - i0[a];
        }
        auto at = [&](int i, int j, int k) { return double(v[(size_t(k) * ny + j) * nx + i]); };
        double r = 0;
        for (int c = 0; c < 8; ++c) {
            const int di = c & 1, dj = (c >> 1) & 1, dk = (c >> 2) & 1;
            r += at(i0[0] + di, i0[1] + dj, i0[2] + dk) * (di ? f[0] : 1 - f[0]) * (dj ? f[1] : 1 - f[1])
                 * (dk ? f[2] : 1 - f[2]);
        }
        return r;
    }
    double ar() const
    {
        if (std::isnan(arCache))
            arCache = v.empty() ? 0.0 : double(*std::min_element(v.begin(), v.end()));
        return arCache;
    }
    mutable double arCache = std::numeric_limits<double>::quiet_NaN();
};

// A polyline walked by arc length: the point and the unit horizontal normal at s.
struct Arco
{
    std::vector<double> x, y, s;
    void ponto(double t, double p[2], double n[2]) const
    {
        size_t i = 1;
        while (i + 1 < s.size() && s[i] < t)
            ++i;
        const double u = std::clamp((t - s[i - 1]) / (s[i] - s[i - 1]), 0.0, 1.0);
        p[0] = x[i - 1] + u * (x[i] - x[i - 1]);
        p[1] = y[i - 1] + u * (y[i] - y[i - 1]);
        const double tx = x[i] - x[i - 1], ty = y[i] - y[i - 1], l = std::hypot(tx, ty);
        n[0] = -ty / l;
        n[1] = tx / l;
    }
};

double correlacao(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= a.size();
    mb /= b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

std::map<QString, QStringList> chaves(const QString& saida)
{
    std::map<QString, QStringList> m;
    for (const QString& l : saida.split('\n', Qt::SkipEmptyParts)) {
        const int i = l.indexOf('=');
        if (i > 0)
            m[l.left(i)] = l.mid(i + 1).split(' ', Qt::SkipEmptyParts);
    }
    return m;
}

std::vector<double> lerRaw(const QString& arquivo)
{
    QFile f(arquivo);
    std::vector<double> v;
    if (!f.open(QIODevice::ReadOnly))
        return v;
    const QByteArray b = f.readAll();
    for (int i = 0; i + 4 <= b.size(); i += 4)
        v.push_back(qFromLittleEndian<float>(b.constData() + i));
    return v;
}

QString rodarSonda(const QStringList& args, const QString& base, QString* erro)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVUKO_BASE", base);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVUKO_PROBE), args);
    if (!p.waitForFinished(240000) || p.exitCode() != 0) {
        *erro = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
} // namespace

using PanoramicaAmostra = ExameTeste;

TEST_F(PanoramicaAmostra, PanoramicAndCrossSectionAreTheCurvedReformatOfTheSeriesAtTheArchHeight)
{
    const QString amostra = fazerAmostra(caminho("base"));
    if (amostra.isEmpty())
        GTEST_SKIP() << "no sample (invesalius-examples)";
    Serie serie;
    ASSERT_TRUE(serie.ler(amostra));
    QString erro;
    const auto aberto = chaves(rodarSonda({"open", amostra}, caminho("base"), &erro));
    ASSERT_EQ(aberto.count("origin"), 1u) << erro.toStdString();
    for (int a = 0; a < 3; ++a) {
        serie.origem[a] = aberto.at("origin")[a].toDouble();
        EXPECT_NEAR(aberto.at("spacing")[a].toDouble(), serie.esp[a], 1e-3) << "axis " << a;
    }

    // The upper dental arch of the sample (world mm): a parabola through the molars and the
    // incisors, given as many points so that a polyline and a spline through them agree.
    Arco arco;
    QStringList texto;
    for (int i = 0; i <= 40; ++i) {
        const double u = -1.0 + i / 20.0;
        const double x = ARCO_CX + ARCO_LARGURA * u, y = ARCO_YFUNDO + ARCO_PROFUNDIDADE * (1.0 - u * u);
        arco.x.push_back(x);
        arco.y.push_back(y);
        arco.s.push_back(i == 0 ? 0.0 : arco.s.back() + std::hypot(x - arco.x[i - 1], y - arco.y[i - 1]));
        texto << QString::number(x, 'f', 3) << QString::number(y, 'f', 3);
    }

    for (double z : {Z_RAIZES, Z_MAXILA}) {
        SCOPED_TRACE(z);
        const QString prefixo = caminho(QString("pan%1").arg(int(z)));
        const auto r = chaves(rodarSonda({"panoramic", amostra, prefixo, "--arch", texto.join(','), "--z",
                                          QString::number(z)},
                                         caminho("base"), &erro));
        ASSERT_EQ(r.count("panoramic"), 1u) << erro.toStdString();

        // The panoramic: columns along the arch, rows down from ZTOP, each the mean of the
        // slab across the arch.
        const int W = r.at("panoramic")[0].toInt(), H = r.at("panoramic")[1].toInt();
        const double zTopo = r.at("panoramic_z")[0].toDouble(), zBase = r.at("panoramic_z")[1].toDouble();
        const double s0 = r.at("panoramic_arc")[0].toDouble(), s1 = r.at("panoramic_arc")[1].toDouble();
        const double T = r.at("panoramic_slab")[0].toDouble();
        EXPECT_NEAR(s1 - s0, arco.s.back(), 2.0) << "the panoramic spans the arch";
        // Rows as the pane shows them: the top row is the head's higher part (heights grow
        // downwards), the crowns of the upper teeth at the bottom.
        EXPECT_LT(zTopo, zBase) << "the panoramic is written upside down against the pane";
        // The window is centred on the arch's height, unless that would take it past the
        // end of the series (then it ends there).
        const double meia = (zBase - zTopo) / 2.0;
        const double zFim = serie.origem[2] + (serie.nz - 1) * serie.esp[2];
        EXPECT_NEAR((zTopo + zBase) / 2.0, std::min(z, zFim - meia), 1.0);
        const std::vector<double> pan = lerRaw(prefixo + "-panoramic.raw");
        ASSERT_EQ(pan.size(), size_t(W) * H);
        std::vector<double> ref(pan.size());
        for (int l = 0; l < H; ++l) {
            const double zz = zTopo + (zBase - zTopo) * l / (H - 1);
            for (int c = 0; c < W; ++c) {
                double p[2], n[2];
                arco.ponto(s0 + (s1 - s0) * c / (W - 1), p, n);
                double soma = 0;
                int k = 0;
                for (double t = -T / 2; t <= T / 2 + 1e-9; t += 0.5, ++k)
                    soma += serie.em(p[0] + t * n[0], p[1] + t * n[1], zz);
                ref[size_t(l) * W + c] = soma / k;
            }
        }
        EXPECT_GT(correlacao(pan, ref), 0.9) << "panoramic";

        // The middle cross-section: columns from cross_from to cross_to, rows down from its
        // top, a thin slab along the arch.
        const int cw = r.at("cross")[0].toInt(), ch = r.at("cross")[1].toInt();
        const double a[2] = {r.at("cross_from")[0].toDouble(), r.at("cross_from")[1].toDouble()};
        const double b[2] = {r.at("cross_to")[0].toDouble(), r.at("cross_to")[1].toDouble()};
        const double czTopo = r.at("cross_z")[0].toDouble(), czBase = r.at("cross_z")[1].toDouble();
        // It lies across the arch at its middle.
        double meio[2], n[2];
        arco.ponto(arco.s.back() / 2, meio, n);
        EXPECT_NEAR((a[0] + b[0]) / 2, meio[0], 1.0);
        EXPECT_NEAR((a[1] + b[1]) / 2, meio[1], 1.0);
        EXPECT_LT(std::fabs((b[0] - a[0]) * n[1] - (b[1] - a[1]) * n[0]) / std::hypot(b[0] - a[0], b[1] - a[1]), 0.1);
        EXPECT_LT(czTopo, czBase) << "the cross-section is written upside down against the pane";
        EXPECT_NEAR((czTopo + czBase) / 2.0, z, 1.0);
        const std::vector<double> corte = lerRaw(prefixo + "-cross.raw");
        ASSERT_EQ(corte.size(), size_t(cw) * ch);
        std::vector<double> refCorte(corte.size());
        for (int l = 0; l < ch; ++l)
            for (int c = 0; c < cw; ++c) {
                const double u = double(c) / (cw - 1);
                refCorte[size_t(l) * cw + c] = serie.em(a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]),
                                                        czTopo + (czBase - czTopo) * l / (ch - 1));
            }
        EXPECT_GT(correlacao(corte, refCorte), 0.9) << "cross-section";
        // Not one flat grey: the tooth and the air around it.
        const auto mm = std::minmax_element(corte.begin(), corte.end());
        EXPECT_GT(*mm.second - *mm.first, 1000.0);
    }
}
