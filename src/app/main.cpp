#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrilo"));
    QMessageBox::information(nullptr, QStringLiteral("Tavrilo"),
                             QStringLiteral("The main window is not built yet."));
    return 0;
}
