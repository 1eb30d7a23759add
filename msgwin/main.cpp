// Stand-in for an outside message-window program; it shows the message line of "m.rdf".
int main() { return 0; }
