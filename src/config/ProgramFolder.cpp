// (filled in)
