/* A list of 40,000 numbers; findall collects its elements through a
   backtracking member, then the same list is reversed with an accumulator
   and both lists are counted.
   Run: swipl -q -g main -t halt makerev.pl */

range(I, N, L) :-
    (   N < I
    ->  L = []
    ;   J is I + 1, L = [I|T], range(J, N, T)
    ).

member_(X, [X|_]).
member_(X, [_|T]) :- member_(X, T).

rev([], A, A).
rev([H|T], A, R) :- rev(T, [H|A], R).

len([], N, N).
len([_|T], A, N) :- B is A + 1, len(T, B, N).

main :-
    range(1, 40000, L), findall(X, member_(X, L), All),
    rev(L, [], R), len(All, 0, A), len(R, 0, N),
    write(makerev(40000, A, N, 40000)), nl.
