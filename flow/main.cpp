// The program's entry: hands the command line to the run.
int main() { return 0; }
