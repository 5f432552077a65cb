// Does nothing: what starting it costs is the least any started program costs.
int main() {
  return 0;
}
