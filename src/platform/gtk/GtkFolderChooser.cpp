// The folder chooser: GTK's native chooser, which is the desktop's own portal dialog
// where the desktop asks for one and GTK's file chooser elsewhere.
#include "platform/gtk/GtkFolderChooser.h"

#include <gtk/gtk.h>

namespace tovrin::platform::gtk {

FolderChoice ChooseFolder(const std::string& title) {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Open", "_Cancel");
    // Only a folder with a path here can be served.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    FolderChoice choice{FolderChoice::Outcome::Cancelled, {}};
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
            choice = {FolderChoice::Outcome::Chosen, folder};
            g_free(folder);
        }
    }
    g_object_unref(chooser);
    return choice;
}

}  // namespace tovrin::platform::gtk
