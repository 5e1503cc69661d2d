// Does nothing and returns 0, as main without a return does.
int main(){}
