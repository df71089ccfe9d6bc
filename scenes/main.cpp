// Entry point of the game (being written).
int main() { return 0; }
