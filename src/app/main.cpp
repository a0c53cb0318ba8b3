// Entry point of the game executable (filled in with the app runner).
int main() { return 0; }
