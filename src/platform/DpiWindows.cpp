/*
 * Adds, through a detached REG command, a per-user compatibility entry that marks an executable as
 * DPI unaware.
 */
#include "DpiWindows.h"

#include "CProcessLauncher.h"

bool DpiWindows::SetProcessDPIAware()
{
    return true;
}

bool DpiWindows::registrarModoCompatibilidade(const QString& executavel)
{
    QString caminho = executavel;
    // The path serves as the value's name, written with backslashes: C:/a/b.exe becomes
    // C:\a\b.exe.
    caminho.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return CProcessLauncher::iniciarDestacado(
        QStringLiteral("REG"),
        {QStringLiteral("ADD"), QStringLiteral("HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"),
         QStringLiteral("/V"), caminho, QStringLiteral("/T"), QStringLiteral("REG_SZ"), QStringLiteral("/D"),
         QStringLiteral("~ DPIUNAWARE"), QStringLiteral("/F")});
}
