#include "DpiWindows.h"

bool DpiWindows::SetProcessDPIAware()
{
    return true;
}
