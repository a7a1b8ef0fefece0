/*
 * Turns multisampling off for VTK's OpenGL windows and, when an environment variable is set, hooks
 * two observers onto a render window that both print through registrarLinha. The variable is read
 * at registration, so setting it later does not affect windows already passed in.
 */
#include "ConfiguracaoRender.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkOpenGLRenderWindow.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

void configurarJanelasRender()
{
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
}

namespace
{
// "<rotulo> <nome> <width>x<height> <monotonic ms>" for the window's current size.
void registrarLinha(const char* rotulo, vtkObject* objeto, void* dados)
{
    const int* tamanho = static_cast<vtkRenderWindow*>(objeto)->GetSize();
    QElapsedTimer relogio;   // CLOCK_MONOTONIC, as the benchmark reads it
    relogio.start();
    std::fprintf(stderr, "%s %s %dx%d %lld\n", rotulo, static_cast<QByteArray*>(dados)->constData(), tamanho[0],
                 tamanho[1], static_cast<long long>(relogio.msecsSinceReference()));
}
} // namespace

void registrarQuadrosRender(vtkRenderWindow* janela, const QString& nome)
{
    if (!janela || !qEnvironmentVariableIsSet("TAVUKO_REGISTRO_RENDER"))
        return;
    for (const unsigned long evento : {vtkCommand::EndEvent, vtkCommand::WindowResizeEvent}) {
        vtkNew<vtkCallbackCommand> registro;
        // The two observers each own a separate copy of the name, freed by the delete callback
        // along with its command, so neither can free the other's text.
        registro->SetClientData(new QByteArray(nome.toUtf8()));
        registro->SetClientDataDeleteCallback([](void* dados) { delete static_cast<QByteArray*>(dados); });
        if (evento == vtkCommand::EndEvent)
            registro->SetCallback([](vtkObject* objeto, unsigned long, void* dados, void*) {
                registrarLinha("render", objeto, dados);
            });
        else
            registro->SetCallback([](vtkObject* objeto, unsigned long, void* dados, void*) {
                registrarLinha("tamanho", objeto, dados);
            });
        // AddObserver takes its own reference, which keeps the command alive after the vtkNew
        // leaves scope at the end of this pass.
        janela->AddObserver(evento, registro);
    }
}
