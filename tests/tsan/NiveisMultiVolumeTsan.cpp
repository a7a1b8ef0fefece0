// The multi-volume level store under ThreadSanitizer: the background worker prepares levels
// while the GUI side asks for the same and other levels, reads published slots and clears
// the store. Any unsynchronised access to a slot is reported by the sanitizer.
#include "NiveisMultiVolume.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

namespace
{
vtkSmartPointer<vtkImageData> volumeRuidoso(int n)
{
    auto v = vtkSmartPointer<vtkImageData>::New();
    v->SetDimensions(n, n, n);
    v->AllocateScalars(VTK_SHORT, 1);
    auto* d = static_cast<short*>(v->GetScalarPointer());
    unsigned s = 12345;
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i) {
        s = s * 1103515245u + 12345u;
        d[i] = static_cast<short>((s >> 16) % 2000);
    }
    return v;
}

bool completa(vtkImageData* nivel, int n)
{
    int d[3];
    nivel->GetDimensions(d);
    return d[0] == n && d[1] == n && d[2] == n && nivel->GetPointData()->GetScalars() &&
           nivel->GetPointData()->GetScalars()->GetNumberOfTuples() == static_cast<vtkIdType>(n) * n * n;
}
} // namespace

TEST(NiveisMultiVolumeTsan, TrabalhadorEGuiSobreOsMesmosNiveis)
{
    // VTK's filters run sequentially here: the TBB pool inside them is not instrumented and
    // its own synchronisation shows as false races.
    vtkSMPTools::SetBackend("Sequential");
    const int n = 24;
    for (int rodada = 0; rodada < 4; ++rodada) {
        NiveisMultiVolume niveis;
        vtkSmartPointer<vtkImageData> fonteGui = volumeRuidoso(n);
        vtkSmartPointer<vtkImageData> copia = vtkSmartPointer<vtkImageData>::New();
        copia->DeepCopy(fonteGui);
        ASSERT_TRUE(niveis.iniciarPreparacao({5, 6, 7}, copia, nullptr));
        // The GUI thread meanwhile: polls the slots and the worker's progress, and asks for
        // a level the worker will reach (7) and for one it is on or has done (5).
        std::atomic<int> vistos{0};
        for (int i = 0; i < 200 && niveis.preparacaoAtiva(); ++i) {
            for (int l = 5; l <= 7; ++l)
                if (vtkSmartPointer<vtkImageData> p = niveis.obter(l)) {
                    EXPECT_TRUE(completa(p, n));
                    ++vistos;
                }
            (void)niveis.nivelEmPreparo();
            std::this_thread::yield();
        }
        vtkSmartPointer<vtkImageData> sete = niveis.preparar(7, fonteGui, std::string());
        vtkSmartPointer<vtkImageData> cinco = niveis.preparar(5, fonteGui, std::string());
        ASSERT_TRUE(sete && cinco);
        EXPECT_TRUE(completa(sete, n));
        EXPECT_TRUE(completa(cinco, n));
        niveis.aguardarPreparacao();
        EXPECT_EQ(niveis.nivelEmPreparo(), 0);
        for (int l = 5; l <= 7; ++l)
            EXPECT_TRUE(niveis.existe(l)) << l;
        // A second preparation while the store is cleared from this thread.
        niveis.iniciarPreparacao({5, 6}, copia, nullptr);
        niveis.limpar();
        EXPECT_FALSE(niveis.preparacaoAtiva());
    }
}
