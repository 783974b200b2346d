// Program entry: the three calls of the main routine.
int main() { return 0; }
