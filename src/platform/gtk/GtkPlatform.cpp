// (filled in by the GTK platform)
