function pick(L: array[3] of string; n: integer): string; var M: array[2,2] of integer; begin L[n] := "p" + n; M[n, 1] := n; result := L[n] + L[0] + M[n,1] + M[1, n]; end;
begin IA[0] := 3; IA[5] := 9; IA[-1] := 2; w := IA[4] + IA[5] + IA[-1] + IA["2"] + IA[1.5] + IA[x];
RA[2,1] := 1.5; w := RA[2,1] + RA[3,0] + RA[1] + RA[0,-1]; SA[k] := "z"; w := SA[k] + SA[TRUE] + SA[s];
区[1] := 1; G数[1] := "中"; w := G数[1] + g数[2] + pick(SA, 1) + pick(IA, -1); sa[1] := SA[1][2]; end;
