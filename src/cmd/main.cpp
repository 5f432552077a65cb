// The bundled command interpreter; its commands come with the command runs.
int main() { return 1; }
