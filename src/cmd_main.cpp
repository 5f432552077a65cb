// netzwach-cmd: the command interpreter that Netzwach runs its copy commands with when no
// COMSPEC names another. Its commands come with the command runs.
int main() {
  return 1;
}
