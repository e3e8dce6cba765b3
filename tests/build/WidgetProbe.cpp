// Compiled against each library by the floor checks: only the window floors may reach widgets.
#include <QWidget>

int widgetProbe()
{
    return sizeof(QWidget) > 0 ? 0 : 1;
}
